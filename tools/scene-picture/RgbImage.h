#pragma once

#include <cstdint>
#include <vector>

namespace picture {

// A plain 8-bit RGB raster, three bytes per pixel, row-major, top row first.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bytes;
};

}  // namespace picture
