#pragma once

// Everything the generator writes into assets/, as file contents in memory.

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct GeneratedFile {
    std::string path; // relative to assets/
    std::vector<uint8_t> bytes;
};

std::vector<GeneratedFile> GenerateAssets();

} // namespace assetgen
