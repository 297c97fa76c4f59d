// Files no game wrote: each reads without a crash or a hang, reads what it plainly holds, and
// survives a save byte for byte, the saved entry reading back.

#include "HighScores.h"
#include "IniFile.h"
#include "OptionPersistence.h"
#include "ProfileFolder.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <string_view>

namespace varmintix {
namespace {

using namespace std::string_view_literals;
using testing::B;
using testing::ProfileFolder;

// The generator's sequence is fixed by the C++ standard, so a seed gives the same bytes on every
// run and a failure can be repeated.
QByteArray Garbage(qsizetype size, uint32_t seed) {
    std::mt19937 random(seed);
    QByteArray bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random() & 0xFF);
    return bytes;
}

// Each key carries its own number as value, "key7=7", so a read that lands on the wrong line
// shows.
QByteArray ManyKeys(int count) {
    QByteArray text = "[S]\n";
    text.reserve(count * 16);
    for (int i = 0; i < count; ++i)
        text += "key" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\n";
    return text;
}

struct HostileCase {
    std::string name;
    // A function and not the bytes, so the files of several megabytes are built only when their
    // case runs.
    std::function<QByteArray()> file;
    std::function<void(const IniFile&)> reads; // what the file plainly holds

    friend void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }
};

class HostileFile : public ::testing::TestWithParam<HostileCase> {};

// The file is read in three ways first, as plain entries, as options and as scores, and then gets
// one write. None of these may change what was there.
TEST_P(HostileFile, ReadsSafelyAndKeepsItsBytesThroughASave) {
    const ProfileFolder folder;
    const QByteArray original = GetParam().file();
    folder.Write(original);
    IniFile ini = folder.Store();

    GetParam().reads(ini);
    GameOptions options;
    LoadOptions(options, ini);
    HighScores scores;
    scores.LoadScores(ini);
    EXPECT_EQ(scores.Lines().first(), HighScores::FixedEntry);

    // The files written out below have no such section, so the write adds a header and an entry at
    // the end.
    ini.IniWriteInteger("DogOptions", "1", 33);
    EXPECT_EQ(ini.IniReadInteger("DogOptions", "1", 0), 33);
    const QByteArray saved = folder.Contents();
    // A last line without a line feed gets one before the new section, so that one byte is
    // allowed. An empty file and a lone byte order mark have no line to end. The file of lone
    // carriage returns does get the byte, as it ends in "\r".
    const bool lastLineOpen =
        !original.isEmpty() && original != "\xEF\xBB\xBF" && !original.endsWith('\n');
    const QByteArray kept = lastLineOpen ? original + '\n' : original;
    EXPECT_TRUE(saved.startsWith(kept)) << "the file's own bytes changed";
    // Together with the prefix check this allows exactly the 18 added bytes and nothing else.
    EXPECT_EQ(saved.size() - kept.size(), qsizetype{strlen("[DogOptions]\n1=33\n")});
}

// Some cases only have to finish, such as the garbage bytes, whose keys are read but not compared.
// In the last case a carriage return alone ends no line, so the file is a single line and "[T]"
// opens no section.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileFile,
    ::testing::Values(
        HostileCase{"ZeroBytes", [] { return QByteArray(); },
                    [](const IniFile& ini) { EXPECT_TRUE(ini.IniReadSection("S").isEmpty()); }},
        HostileCase{"OnlyAByteOrderMark", [] { return B("\xEF\xBB\xBF"); },
                    [](const IniFile& ini) { EXPECT_TRUE(ini.IniReadSection("").isEmpty()); }},
        HostileCase{"NulBytesInsideLines", [] { return B("[S]\nk\0ey=1\nj=\0 2\n[T\0]\nx=4\n"sv); },
                    [](const IniFile& ini) {
                        // A NUL is a byte like others in names. The string views keep their
                        // length, so the text is not cut at the NUL when the file or the key is
                        // built.
                        EXPECT_EQ(ini.IniReadSection("S"),
                                  (QStringList{QString::fromUtf8(B("k\0ey"sv)), "j"}));
                        EXPECT_EQ(ini.IniReadInteger("S", QString::fromUtf8(B("k\0ey"sv)), 0), 1);
                        // The value is a NUL, a blank and a 2, which is no integer, so the default
                        // comes back.
                        EXPECT_EQ(ini.IniReadInteger("S", "j", 9), 9);
                        EXPECT_EQ(ini.IniReadInteger(QString::fromUtf8(B("T\0"sv)), "x", 0), 4);
                    }},
        HostileCase{"BinaryGarbage", [] { return Garbage(256 * 1024, 7); },
                    [](const IniFile& ini) { ini.IniReadSection("High Scores"); }},
        HostileCase{"OneValueOfEightMegabytes",
                    [] { return "[S]\nk=" + QByteArray(8 << 20, 'x') + "\nn=5\n"; },
                    [](const IniFile& ini) {
                        EXPECT_EQ(ini.IniReadSection("S"), (QStringList{"k", "n"}));
                        // The entry after the huge value must still be found.
                        EXPECT_EQ(ini.IniReadInteger("S", "n", 0), 5);
                    }},
        HostileCase{"OneLineOfBracketsWithoutEnd", [] { return QByteArray(4 << 20, '['); },
                    [](const IniFile& ini) { EXPECT_TRUE(ini.IniReadSection("[").isEmpty()); }},
        HostileCase{"OneLineOfEqualsSigns", [] { return "[S]\n" + QByteArray(4 << 20, '='); },
                    [](const IniFile& ini) { EXPECT_TRUE(ini.IniReadSection("S").isEmpty()); }},
        HostileCase{"HundredThousandKeysInOneSection", [] { return ManyKeys(100000); },
                    [](const IniFile& ini) {
                        const QStringList keys = ini.IniReadSection("S");
                        ASSERT_EQ(keys.size(), 100000);
                        EXPECT_EQ(keys.front(), "key0");
                        EXPECT_EQ(keys.back(), "key99999");
                        // The last key, asked for in capitals, makes the search cover the whole
                        // section and ignore case.
                        EXPECT_EQ(ini.IniReadInteger("S", "KEY99999", 0), 99999);
                    }},
        HostileCase{"HundredThousandScoreLines",
                    [] {
                        QByteArray text = "[High Scores]\n";
                        for (int i = 0; i < 100000; ++i)
                            text += QByteArray::number(i) + " Player=\n";
                        return text;
                    },
                    [](const IniFile& ini) {
                        HighScores scores;
                        scores.LoadScores(ini);
                        // All 100000 lines and the fixed entry: loading cuts nothing, only a save
                        // does.
                        EXPECT_EQ(scores.Lines().size(), 100001);
                        EXPECT_EQ(scores.BestScoreAbove(5), 99999);
                    }},
        HostileCase{"StrayBracketsAndEquals",
                    [] { return B("[x\nq=1\n[a]b]\n=v\nk==v\nm=2\n[\n]\n[]\ne=3\n==\n"); },
                    [](const IniFile& ini) {
                        // "[x" lacks its closing bracket and opens no section, so q=1 belongs to
                        // none.
                        EXPECT_TRUE(ini.IniReadSection("x").isEmpty());
                        // The name runs to the last bracket of the line. "=v" has no key and is
                        // left out, and "k==v" has the key "k" with the value "=v".
                        EXPECT_EQ(ini.IniReadSection("a]b"), (QStringList{"k", "m"}));
                        EXPECT_EQ(ini.IniReadInteger("a]b", "k", 9), 9);
                        EXPECT_EQ(ini.IniReadInteger("a]b", "m", 9), 2);
                        // "[]" opens a section with an empty name. It holds "e" but not the
                        // earlier q=1, so standing before any section is not the same as standing
                        // in the unnamed one.
                        EXPECT_EQ(ini.IniReadSection(""), QStringList{"e"});
                    }},
        HostileCase{"KeysThatAreOnlyBlanks", [] { return B("[S]\n   =1\n\t=2\n \t \r\n k =3\n"); },
                    [](const IniFile& ini) {
                        // Blanks around a key are dropped, and a key with nothing left is no
                        // entry.
                        EXPECT_EQ(ini.IniReadSection("S"), QStringList{"k"});
                        EXPECT_EQ(ini.IniReadInteger("S", " ", 9), 9);
                    }},
        HostileCase{"InvalidUtf8InNames", [] { return B("[S]\n\xFF\xFE=1\n\xC3=2\n"); },
                    [](const IniFile& ini) { EXPECT_EQ(ini.IniReadSection("S").size(), 2); }},
        HostileCase{"LoneCarriageReturns", [] { return B("[S]\rk=1\r[T]\rj=2\r"); },
                    [](const IniFile& ini) { EXPECT_TRUE(ini.IniReadSection("T").isEmpty()); }}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace varmintix
