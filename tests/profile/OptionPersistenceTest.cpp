// The six options in "DogOptions": saved in field order from the fields' values, loaded
// through the fields so that they clamp.

#include "OptionPersistence.h"
#include "IniFile.h"
#include "ProfileFolder.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

namespace varmintix {
namespace {

using testing::ProfileFolder;
using Values = std::array<int32_t, GameOptions::OptionCount>;

// Checks how GameOptions travels to and from the "[DogOptions]" section, where the keys 1 to 6
// stand for the fields in index order. Saving is judged by the exact bytes in the folder's file,
// loading by the values the fields hold afterwards, which this helper collects into an array so
// that all six compare at once. Several tests save and then load into a second GameOptions, so
// that what they see can only have come through the file.
Values ValuesOf(const GameOptions& options) {
    Values values{};
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = options.Fields()[i].Value();
    return values;
}

// In field order, which is also key order: the first entry belongs to key 1 and the last to key 6.
constexpr Values Defaults{60, 10, 50, 10, 10, 3};

TEST(OptionSave, OfTheDefaultsWritesTheSectionLineForLine) {
    const ProfileFolder folder;
    IniFile ini = folder.Store();
    SaveOptions(GameOptions(), ini);
    EXPECT_EQ(folder.Contents(), "[DogOptions]\n1=60\n2=10\n3=50\n4=10\n5=10\n6=3\n");
}

struct LoadCase {
    std::string name;
    // Empty means that no file is created at all, which is a different case from a file without
    // the section.
    std::optional<QByteArray> file;
    Values expected;
    friend void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }
};

class OptionLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(OptionLoad, SetsEachFieldSoThatItClamps) {
    const ProfileFolder folder;
    if (GetParam().file)
        folder.Write(*GetParam().file);
    GameOptions options;
    LoadOptions(options, folder.Store());
    EXPECT_EQ(ValuesOf(options), GetParam().expected);
}

// Out-of-range numbers move to the nearest limit: 1=5 loads as 20, 6=9 as 5, and key 2 at the
// lowest 32-bit integer as 10. Text must be a number as a whole, so "12abc" leaves the default and
// does not load as 12. Hex is read with either prefix and inside quotes, $1F as 31 and "0x20" as
// 32, and the section name matches in any case. In the last case 1=20 stands before any section
// and 2=99 under another, so neither counts.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionLoad,
    ::testing::Values(
        LoadCase{"MissingFileLeavesTheDefaults", std::nullopt, Defaults},
        LoadCase{"MissingSectionLeavesTheDefaults", "[Other]\n1=30\n", Defaults},
        LoadCase{"MissingKeysLeaveTheirDefaults", "[DogOptions]\n3=7\n", {60, 10, 7, 10, 10, 3}},
        LoadCase{"AllSixInRange",
                 "[DogOptions]\n1=25\n2=40\n3=12\n4=55\n5=66\n6=1\n",
                 {25, 40, 12, 55, 66, 1}},
        LoadCase{"OutOfRangeIsClamped", "[DogOptions]\n6=9\n1=5\n", {20, 10, 50, 10, 10, 5}},
        LoadCase{"ExtremesAreClamped",
                 "[DogOptions]\n2=-2147483648\n5=0x7FFFFFFF\n",
                 {60, 10, 50, 10, 100, 3}},
        LoadCase{"NonNumbersLeaveTheDefaults", "[DogOptions]\n2=abc\n3=\n4=12abc\n6=1.5\n",
                 Defaults},
        LoadCase{"HexAndQuotesRead", "[dogoptions]\n3=$1F\n4=\"0x20\"\n", {60, 10, 31, 32, 10, 3}},
        LoadCase{"KeysCountOnlyInTheirSection", "1=20\n[DogOptions]\n[Other]\n2=99\n", Defaults}),
    [](const auto& info) { return info.param.name; });

TEST(OptionLoad, UsesEachFieldsValueAtThatMomentAsTheDefault) {
    const ProfileFolder folder;
    folder.Write("[DogOptions]\n1=30\n");
    GameOptions options;
    // 44 is not the built-in default of 10, so a load that fell back on constants would be caught:
    // key 2 is missing and must leave 44, while key 1 is present and replaces 60 with 30.
    options.Field(GameOptions::NumDogsOption).SetValue(44);
    LoadOptions(options, folder.Store());
    EXPECT_EQ(options.MaxDogScore(), 30);
    EXPECT_EQ(options.NumDogs(), 44);
}

struct SaveCase {
    std::string name;
    GameOptions::Index field;
    std::string text; // what the player left in the field
    QByteArray line;  // what it saves as
    int32_t reloaded; // what the next start makes of it
    friend void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }
};

class OptionSaveText : public ::testing::TestWithParam<SaveCase> {};

TEST_P(OptionSaveText, SavesTheValueReadFromTheText) {
    const ProfileFolder folder;
    GameOptions options;
    options.Field(GetParam().field).SetText(GetParam().text);
    IniFile ini = folder.Store();
    SaveOptions(options, ini);
    // The line feeds on both sides force a whole-line match; without them "3=1" would also be
    // found in "3=10". The section line above guarantees the leading one.
    EXPECT_TRUE(folder.Contents().contains("\n" + GetParam().line + "\n"))
        << folder.Contents().toStdString();

    // A fresh object plays the part of the next start, so no text typed into the first can leak
    // into the result.
    GameOptions next;
    LoadOptions(next, ini);
    EXPECT_EQ(next.Field(GetParam().field).Value(), GetParam().reloaded);
}

// SetText does not clamp what is saved: "150" is written as 2=150 and only becomes 100 when
// loaded. Text without an integer saves the field's minimum, 1 for the shots and 20 for the top
// score, not its default.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionSaveText,
    ::testing::Values(
        SaveCase{"NoIntegerSavesTheMinimum", GameOptions::NumShotsOption, "lots", "3=1", 1},
        SaveCase{"EmptySavesTheMinimum", GameOptions::MaxDogScoreOption, "", "1=20", 20},
        SaveCase{"OutOfRangeSavesAsTypedAndClampsAtTheNextStart", GameOptions::NumDogsOption, "150",
                 "2=150", 100},
        SaveCase{"HexTextSavesAsDecimal", GameOptions::EscapeOption, "$1F", "4=31", 31}),
    [](const auto& info) { return info.param.name; });

TEST(OptionSave, ReplacesStoredValuesInPlaceAndKeepsEverythingElse) {
    const ProfileFolder folder;
    // The stored keys are out of field order on purpose. Key 6 changes from 1 to 4 and key 1 from
    // 20 to 60 where they stand, and the missing keys 2 to 5 are added at the end of the section,
    // before [Keep].
    folder.Write("; mine\n[DogOptions]\n6=1\n; speed above\n1=20\n[Keep]\nx=y\n");
    GameOptions options;
    options.Field(GameOptions::GameSpeedOption).SetValue(4);
    IniFile ini = folder.Store();
    SaveOptions(options, ini);
    EXPECT_EQ(folder.Contents(), "; mine\n[DogOptions]\n6=4\n; speed above\n1=60\n2=10\n3=50\n"
                                 "4=10\n5=10\n[Keep]\nx=y\n");
}

TEST(OptionSave, GivesTheFileThatOneWritePerOptionGives) {
    const QByteArray start = "[DogOptions]\n4=99\n; mine\n[Other]\n1=1\n";
    const ProfileFolder together;
    const ProfileFolder stepwise;
    together.Write(start);
    stepwise.Write(start);
    GameOptions options;
    options.Field(GameOptions::MissedOption).SetValue(70);
    IniFile step = stepwise.Store();
    // Writes the fields one at a time, each with its own save, in the order of Fields(). Both
    // files start from the same bytes, so a difference at the end can only come from how
    // SaveOptions merges.
    for (const OptionField& field : options.Fields())
        step.IniWriteInteger("DogOptions", QString::fromStdString(field.Id()), field.Value());

    IniFile ini = together.Store();
    SaveOptions(options, ini);
    EXPECT_EQ(together.Contents(), stepwise.Contents());
}

TEST(OptionSave, ThenLoadGivesBackEveryValue) {
    const ProfileFolder folder;
    GameOptions saved;
    // Each value is within its field's limits, so SetValue keeps it, and each differs from the
    // default in its place, so a key lost on the way would show up as that default.
    const Values chosen{21, 99, 2, 11, 100, 5};
    for (size_t i = 0; i < chosen.size(); ++i)
        saved.Fields()[i].SetValue(chosen[i]);
    IniFile ini = folder.Store();
    SaveOptions(saved, ini);
    GameOptions loaded;
    LoadOptions(loaded, ini);
    EXPECT_EQ(ValuesOf(loaded), chosen);
}

} // namespace
} // namespace varmintix
