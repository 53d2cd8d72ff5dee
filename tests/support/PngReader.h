#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

namespace testing_support {

// A PNG file as stored: its pixel bytes (colour numbers for an indexed file), its palette and its
// pHYs chunk. Width 0 when the file cannot be read.
struct StoredPng {
  int width = 0;
  int height = 0;
  int colourType = -1;
  int bytesPerPixel = 0;
  std::vector<std::uint8_t> pixels;
  std::vector<std::uint8_t> palette;  // red, green, blue triples
  std::uint32_t pixelsPerUnitX = 0, pixelsPerUnitY = 0;
};

StoredPng ReadPng(const std::filesystem::path& path);

}  // namespace testing_support
