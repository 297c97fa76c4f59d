// The profile format as every write, erase and read sees it, over real files.

#include "IniFile.h"
#include "ProfileFolder.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace varmintix {
namespace {

using namespace std::string_view_literals;
using testing::B;
using testing::ProfileFolder;

struct ChangeCase {
    std::string name;
    std::optional<QByteArray> before; // nullopt: there is no file yet
    std::function<void(IniFile&)> change;
    // The whole file, compared byte for byte, so a touched comment, blank or line ending fails the
    // case.
    QByteArray after;

    friend void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }
};

// The lambda copies its arguments, so the change can be stored in a case table and run much later.
std::function<void(IniFile&)> Write(QString section, QString key, QString value) {
    return [=](IniFile& ini) { ini.IniWriteString(section, key, value); };
}

std::function<void(IniFile&)> WriteInt(QString section, QString key, int32_t value) {
    return [=](IniFile& ini) { ini.IniWriteInteger(section, key, value); };
}

std::function<void(IniFile&)> Erase(QString section) {
    return [=](IniFile& ini) { ini.IniEraseSection(section); };
}

// Both changes go through the same store, so the second one works on the file the first one left.
std::function<void(IniFile&)> Both(std::function<void(IniFile&)> first,
                                   std::function<void(IniFile&)> second) {
    return [=](IniFile& ini) {
        first(ini);
        second(ini);
    };
}

class ProfileChange : public ::testing::TestWithParam<ChangeCase> {};

// One body serves the write and the erase tables. Where a case has no starting text nothing is
// written, so the change meets a missing file.
TEST_P(ProfileChange, RewritesOnlyTheLineItConcerns) {
    const ProfileFolder folder;
    if (GetParam().before)
        folder.Write(*GetParam().before);
    IniFile ini = folder.Store();
    GetParam().change(ini);
    EXPECT_EQ(folder.Contents(), GetParam().after);
}

// A new key goes below the section's last entry and above the blank line after it: z=3 follows x=1
// directly. In a section without entries it goes right below the header, before the comment. A
// replaced value keeps the blanks around it, but its quotes go with the old value. Added lines
// take the line ending the file already uses. Of two equal keys or sections the first is changed,
// unless only a later part holds the key: b=2 in the second [S] becomes b=5 there.
INSTANTIATE_TEST_SUITE_P(
    Writes, ProfileChange,
    ::testing::Values(
        ChangeCase{"FirstWriteCreatesTheFile", std::nullopt, Write("S", "k", "v"), B("[S]\nk=v\n")},
        ChangeCase{"ReplacesAPresentValueInPlace", B("[DogOptions]\n1=60\n2=10\n"),
                   WriteInt("DogOptions", "1", 25), B("[DogOptions]\n1=25\n2=10\n")},
        ChangeCase{"AppendsANewKeyAfterTheSectionsLastEntry", B("[A]\nx=1\n\n[B]\ny=2\n"),
                   Write("A", "z", "3"), B("[A]\nx=1\nz=3\n\n[B]\ny=2\n")},
        ChangeCase{"AppendsAfterTheHeaderOfASectionWithoutEntries", B("[A]\n; none yet\n[B]\n"),
                   Write("A", "z", "3"), B("[A]\nz=3\n; none yet\n[B]\n")},
        ChangeCase{"AddsAMissingSectionAtTheEndOfTheFile", B("[A]\nx=1\n"), Write("B", "y", "2"),
                   B("[A]\nx=1\n[B]\ny=2\n")},
        ChangeCase{"MatchesSectionAndKeyWithoutRegardToCase", B("[dogoptions]\nKEY=1\n"),
                   Write("DogOptions", "key", "2"), B("[dogoptions]\nKEY=2\n")},
        ChangeCase{"KeyWrittenInTwoCapitalisationsStaysOneLine", std::nullopt,
                   Both(Write("S", "Name", "1"), Write("S", "NAME", "2")), B("[S]\nName=2\n")},
        ChangeCase{"EmptyValueWritesKeyEquals", std::nullopt, Write("S", "k", ""), B("[S]\nk=\n")},
        ChangeCase{"EmptyValueReplacesAPresentOne", B("[S]\nk=5\n"), Write("S", "k", ""),
                   B("[S]\nk=\n")},
        ChangeCase{"KeepsTheBlanksAroundAReplacedValue", B("[S]\n  k  =  5  \n"),
                   Write("S", "k", "7"), B("[S]\n  k  =  7  \n")},
        ChangeCase{"ReplacesAQuotedValueWithItsQuotes", B("[S]\nk=\"5\"\n"), Write("S", "k", "7"),
                   B("[S]\nk=7\n")},
        ChangeCase{"WritesNegativeIntegersWithAMinus", std::nullopt, WriteInt("S", "k", -15),
                   B("[S]\nk=-15\n")},
        ChangeCase{"KeepsCrlfAndAddsCrlfLines", B("[A]\r\nx=1\r\n"),
                   Both(Write("A", "y", "2"), Write("B", "z", "3")),
                   B("[A]\r\nx=1\r\ny=2\r\n[B]\r\nz=3\r\n")},
        ChangeCase{"ReplacesInACrlfLineAndKeepsItsEnding", B("[A]\r\nx=1\r\n"),
                   Write("A", "x", "22"), B("[A]\r\nx=22\r\n")},
        ChangeCase{"KeepsAByteOrderMark", B("\xEF\xBB\xBF[A]\nx=1\n"), Write("A", "x", "2"),
                   B("\xEF\xBB\xBF[A]\nx=2\n")},
        ChangeCase{"WritesAfterAByteOrderMarkAlone", B("\xEF\xBB\xBF"), Write("S", "k", "v"),
                   B("\xEF\xBB\xBF[S]\nk=v\n")},
        ChangeCase{"KeepsCommentsBlankLinesAndForeignSections",
                   B("; top\n\n[Other]\nfoo = bar\n; note\n[DogOptions]\n; keep\n1=60\nodd line\n"
                     "\n[Tail]\nz\n"),
                   Write("DogOptions", "2", "10"),
                   B("; top\n\n[Other]\nfoo = bar\n; note\n[DogOptions]\n; keep\n1=60\n2=10\n"
                     "odd line\n\n[Tail]\nz\n")},
        ChangeCase{"LinesBeforeTheFirstSectionBelongToNone", B("k=1\n[S]\n"), Write("S", "k", "2"),
                   B("k=1\n[S]\nk=2\n")},
        ChangeCase{"UpdatesTheFirstOfTwoEqualSections", B("[S]\na=1\n[T]\n[s]\na=2\n"),
                   Both(Write("S", "a", "3"), Write("S", "b", "4")),
                   B("[S]\na=3\nb=4\n[T]\n[s]\na=2\n")},
        ChangeCase{"ChangesAKeyWhereALaterPartOfItsSectionHoldsIt", B("[S]\na=1\n[T]\n[S]\nb=2\n"),
                   Write("S", "b", "5"), B("[S]\na=1\n[T]\n[S]\nb=5\n")},
        ChangeCase{"UpdatesTheFirstOfTwoEqualKeys", B("[S]\nk=1\nK=2\n"), Write("S", "k", "3"),
                   B("[S]\nk=3\nK=2\n")},
        ChangeCase{"EndsAnUnterminatedLastLineBeforeAppending", B("[S]\nk=1"), Write("S", "j", "2"),
                   B("[S]\nk=1\nj=2\n")},
        ChangeCase{"EndsAnUnterminatedHeaderBeforeAppending", B("[S]"), Write("S", "j", "2"),
                   B("[S]\nj=2\n")},
        ChangeCase{"EndsAnUnterminatedFileBeforeANewSection", B("x=1"), Write("S", "j", "2"),
                   B("x=1\n[S]\nj=2\n")},
        ChangeCase{"FindsASectionWithBlanksAroundItsName", B("  [ S ]  \n"), Write("S", "k", "1"),
                   B("  [ S ]  \nk=1\n")},
        ChangeCase{"StoresNamesAsUtf8AndMatchesTheirCase",
                   B("[S]\n\xC3\x9C"
                     "ber=1\n"),
                   Write("S", QStringLiteral(u"\u00fcBER"), "2"),
                   B("[S]\n\xC3\x9C"
                     "ber=2\n")}),
    [](const auto& info) { return info.param.name; });

// An erase takes the header and the key lines in every part of the section, even a last line
// without an ending such as "c=3". Comments, blank lines and text without an equals sign stay, so
// "; c" and "odd" then stand above [T] without a header of their own. A following write no longer
// finds the section and starts it again at the end, so an erase and a write together move it
// there.
INSTANTIATE_TEST_SUITE_P(
    Erases, ProfileChange,
    ::testing::Values(ChangeCase{"RemovesTheSectionAndItsEntries",
                                 B("[A]\nx=1\n[High Scores]\n812 Ace=\n640 Rookie=\n[B]\ny=2\n"),
                                 Erase("High Scores"), B("[A]\nx=1\n[B]\ny=2\n")},
                      ChangeCase{"ChangesNothingForAMissingSection", B("[A]\nx=1\n"),
                                 Erase("High Scores"), B("[A]\nx=1\n")},
                      ChangeCase{"MatchesWithoutRegardToCase", B("[high scores]\n1 a=\n[B]\n"),
                                 Erase("High Scores"), B("[B]\n")},
                      ChangeCase{"KeepsTheCommentsAndBlankLinesOfTheSection",
                                 B("[S]\n; c\nk=1\nodd\n\n[T]\n"), Erase("S"),
                                 B("; c\nodd\n\n[T]\n")},
                      ChangeCase{"RemovesEveryOccurrence", B("[S]\na=1\n[T]\nb=2\n[s]\nc=3"),
                                 Erase("S"), B("[T]\nb=2\n")},
                      ChangeCase{"ThenAWriteAddsTheSectionAnewAtTheEnd", B("[S]\na=1\n[T]\nb=2\n"),
                                 Both(Erase("S"), Write("S", "c", "")), B("[T]\nb=2\n[S]\nc=\n")}),
    [](const auto& info) { return info.param.name; });

// An erase with nothing to remove must not leave an empty file behind.
TEST(ProfileErase, OfAMissingFileCreatesNoFile) {
    const ProfileFolder folder;
    IniFile ini = folder.Store();
    ini.IniEraseSection("High Scores");
    EXPECT_FALSE(folder.Exists());
}

struct ReadIntegerCase {
    std::string name;
    QByteArray file;
    QString section;
    QString key;
    // No case stores 77, so getting it can only mean that the default was used.
    int32_t expected; // read with the default 77

    friend void PrintTo(const ReadIntegerCase& c, std::ostream* os) { *os << c.name; }
};

class ProfileReadInteger : public ::testing::TestWithParam<ReadIntegerCase> {};

// The default stands both for an entry that is missing and for one whose text is no integer; the
// caller cannot tell the two apart.
TEST_P(ProfileReadInteger, ReadsTheEntryByTheIntegerTextRuleOrGivesTheDefault) {
    const ProfileFolder folder;
    folder.Write(GetParam().file);
    EXPECT_EQ(folder.Store().IniReadInteger(GetParam().section, GetParam().key, 77),
              GetParam().expected);
}

// Text is read whole or not at all, so "12abc" gives 77 and not 12, while "$1F" and "0x1F" both
// give 31. One matching pair of quotes is dropped; in "7' with unlike quotes they stay and spoil
// the number. The value starts after the first equals sign, so "k==5" holds "=5" and gives 77. The
// first match in file order wins, but a part of the section without the key does not end the
// search: k=2 is found in the second [S].
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileReadInteger,
    ::testing::Values(
        ReadIntegerCase{"Decimal", B("[S]\nk=42\n"), "S", "k", 42},
        ReadIntegerCase{"Negative", B("[S]\nk=-5\n"), "S", "k", -5},
        ReadIntegerCase{"HexWithZeroX", B("[S]\nk=0x1F\n"), "S", "k", 31},
        ReadIntegerCase{"HexWithDollar", B("[S]\nk=$1F\n"), "S", "k", 31},
        ReadIntegerCase{"TrailingLettersGiveTheDefault", B("[S]\nk=12abc\n"), "S", "k", 77},
        ReadIntegerCase{"EmptyValueGivesTheDefault", B("[S]\nk=\n"), "S", "k", 77},
        ReadIntegerCase{"BlanksAroundEverything", B("  [ S ]  \n  k  =  42  \n"), "S", "k", 42},
        ReadIntegerCase{"DoubleQuotesAreDropped", B("[S]\nk=\"7\"\n"), "S", "k", 7},
        ReadIntegerCase{"SingleQuotesAreDropped", B("[S]\nk='7'\n"), "S", "k", 7},
        ReadIntegerCase{"UnmatchedQuotesStay", B("[S]\nk=\"7'\n"), "S", "k", 77},
        ReadIntegerCase{"MissingKey", B("[S]\nj=1\n"), "S", "k", 77},
        ReadIntegerCase{"MissingSection", B("[T]\nk=1\n"), "S", "k", 77},
        ReadIntegerCase{"CaseOfSectionAndKeyIgnored", B("[dogoptions]\nKEY=3\n"), "DogOptions",
                        "key", 3},
        ReadIntegerCase{"FirstOfTwoEqualKeys", B("[S]\nk=1\nK=2\n"), "S", "k", 1},
        ReadIntegerCase{"EveryPartOfASectionPresentTwice", B("[S]\n[T]\n[S]\nk=2\n"), "S", "k", 2},
        ReadIntegerCase{"TheFirstPartBeforeALaterOne", B("[S]\nk=1\n[T]\n[s]\nk=2\n"), "S", "k", 1},
        ReadIntegerCase{"KeyBeforeAnySectionIsNotInOne", B("k=5\n[S]\n"), "S", "k", 77},
        ReadIntegerCase{"CommentedOutEntry", B("[S]\n;k=5\n"), "S", "k", 77},
        ReadIntegerCase{"CrlfFile", B("[S]\r\nk=5\r\n"), "S", "k", 5},
        ReadIntegerCase{"ByteOrderMarkIgnored", B("\xEF\xBB\xBF[S]\nk=5"), "S", "k", 5},
        ReadIntegerCase{"SecondEqualsIsPartOfTheValue", B("[S]\nk==5\n"), "S", "k", 77},
        ReadIntegerCase{"SectionNameUpToTheLastBracket", B("[a]b]\nk=1\n"), "a]b", "k", 1}),
    [](const auto& info) { return info.param.name; });

struct ReadSectionCase {
    std::string name;
    QByteArray file;
    QString section;
    // The order counts, as the score list shows its entries in the order of these keys.
    QStringList expected;

    friend void PrintTo(const ReadSectionCase& c, std::ostream* os) { *os << c.name; }
};

class ProfileReadSection : public ::testing::TestWithParam<ReadSectionCase> {};

// Unlike an integer read, this has no default: a missing section and one without entries both give
// an empty list.
TEST_P(ProfileReadSection, ListsTheKeysInLineOrder) {
    const ProfileFolder folder;
    folder.Write(GetParam().file);
    EXPECT_EQ(folder.Store().IniReadSection(GetParam().section), GetParam().expected);
}

// A line is an entry when something other than blanks stands before its first equals sign, so "not
// a key", "=v" and "   =x" are left out and "k==v" gives "k". "[x" is neither header nor entry,
// and y still belongs to [S]; "[x=2" is an entry with the key "[x". Keys that differ only in case
// are both listed, although an integer read would use just the first. A byte order mark that is
// not at the start of the file stays part of its key.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileReadSection,
    ::testing::Values(
        ReadSectionCase{"EntriesOnlyValuesIgnored",
                        B("[S]\nb=1\n; c\nnot a key\na=\n=v\n   =x\nk==v\n[T]\nz=1\n"),
                        "S",
                        {"b", "a", "k"}},
        ReadSectionCase{"ScoreLinesWithBlanksInTheirKeys",
                        B("[High Scores]\n812 Ace=\n640 Rookie the Great=\n"),
                        "high scores",
                        {"812 Ace", "640 Rookie the Great"}},
        ReadSectionCase{"MissingSectionIsEmpty", B("[T]\nz=1\n"), "S", {}},
        ReadSectionCase{"StopsAtTheNextSection", B("[S]\na=1\n[T]\nb=2\n"), "S", {"a"}},
        ReadSectionCase{"ListsEveryPartOfASectionPresentTwice",
                        B("[S]\na=1\n[T]\nb=2\n[s]\nc=3\n"),
                        "S",
                        {"a", "c"}},
        ReadSectionCase{
            "OpenBracketAloneOpensNoSection", B("[S]\n[x\ny=1\n[x=2\n"), "S", {"y", "[x"}},
        ReadSectionCase{"DuplicateKeysAreListedAsTheyStand", B("[S]\nk=1\nK=2\n"), "S", {"k", "K"}},
        ReadSectionCase{"CrlfFile", B("[S]\r\nk1=1\r\nk2=2\r\n"), "S", {"k1", "k2"}},
        ReadSectionCase{"ByteOrderMarkInsideTheFileStaysInTheKey",
                        B("[S]\n\xEF\xBB\xBFk=1\n"),
                        "S",
                        {QStringLiteral(u"\uFEFFk")}}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace varmintix
