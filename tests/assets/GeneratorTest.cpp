#include "Generate.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(AssetGenerator, DrawsTheSameBytesOnEveryRun) {
    const auto first = assetgen::GenerateAssets();
    const auto second = assetgen::GenerateAssets();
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

} // namespace
