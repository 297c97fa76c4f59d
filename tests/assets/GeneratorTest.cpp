/*
 * Runs the asset generator inside the test and holds its output to two standards: a second run
 * must give the same paths and bytes, and the files under VARMINTIX_ASSETS_DIR must equal what it
 * returns. The icon tests call the Make functions directly instead, and compare palette indices
 * through at() rather than finished colours.
 */
#include "Generate.h"
#include "Icon.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

// A file that cannot be opened gives an empty vector and no error, since the iterators then meet
// at once. The test of the committed assets relies on that to report a missing file.
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(AssetGenerator, DrawsTheSameBytesOnEveryRun) {
    const auto first = assetgen::GenerateAssets();
    const auto second = assetgen::GenerateAssets();
    // This has to stop the test on a mismatch, because the loop uses one index for both lists.
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].path, second[i].path);
        EXPECT_TRUE(first[i].bytes == second[i].bytes) << first[i].path;
    }
}

TEST(AssetGenerator, CommittedAssetsAreWhatItWrites) {
    for (const auto& file : assetgen::GenerateAssets()) {
        const std::vector<uint8_t> committed = ReadFile(VARMINTIX_ASSETS_DIR "/" + file.path);
        EXPECT_FALSE(committed.empty()) << file.path << " is not in assets/";
        EXPECT_TRUE(committed == file.bytes)
            << file.path
            << " differs from the generator's output: run the regenerate-assets target";
    }
}

// Each size is one of the two drawings, 16 and 32 pixels, enlarged by a whole number: every
// block of its pixels is one pixel of the drawing.
TEST(DesktopIcons, AreTheTwoDrawingsEnlargedByWholeNumbers) {
    const assetgen::IndexedImage small = assetgen::MakeSmallIcon();
    const assetgen::IndexedImage large = assetgen::MakeMainIcon();
    ASSERT_EQ(small.width, 16);
    ASSERT_EQ(large.width, 32);
    const std::vector<assetgen::SizedIcon> icons = assetgen::MakeDesktopIcons();
    // The order is the order MakeDesktopIcons must return. 48 comes from the 16-pixel drawing
    // because 32 does not divide it.
    const std::vector<std::pair<int, const assetgen::IndexedImage*>> expected = {
        {16, &small}, {32, &large}, {48, &small}, {64, &large}, {128, &large}, {256, &large}};
    ASSERT_EQ(icons.size(), expected.size());
    for (size_t i = 0; i < icons.size(); ++i) {
        const auto& [size, drawing] = expected[i];
        const assetgen::IndexedImage& icon = icons[i].image;
        SCOPED_TRACE(size);
        EXPECT_EQ(icons[i].size, size);
        ASSERT_EQ(icon.width, size);
        ASSERT_EQ(icon.height, size);
        EXPECT_TRUE(icon.palette == drawing->palette);
        // 48 / 16 gives 3, so icon pixel (47, 5) must hold the index of drawing pixel (15, 1).
        const int factor = size / drawing->width;
        int wrong = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                wrong += icon.at(x, y) != drawing->at(x / factor, y / factor);
        EXPECT_EQ(wrong, 0);
    }
}

// The small drawing keeps the large one's ground, so both are transparent in the same places.
TEST(DesktopIcons, HaveATransparentGroundAroundAnOpaqueMiddle) {
    for (const assetgen::SizedIcon& icon : assetgen::MakeDesktopIcons()) {
        SCOPED_TRACE(icon.size);
        // The bottom-left index is taken as the ground. Two other corners must share it and the
        // centre must not.
        const uint8_t ground = icon.image.at(0, icon.size - 1);
        EXPECT_EQ(icon.image.at(0, 0), ground);
        EXPECT_EQ(icon.image.at(icon.size - 1, icon.size - 1), ground);
        EXPECT_NE(icon.image.at(icon.size / 2, icon.size / 2), ground);
    }
}

} // namespace
