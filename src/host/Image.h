#pragma once
#include <cstdint>
#include <vector>

namespace host {

// Pixels as a display shows them: 8-bit red, green, blue, alpha, row after row.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  void Resize(int newWidth, int newHeight) {
    width = newWidth;
    height = newHeight;
    rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
  }
  std::uint8_t* Pixel(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
  const std::uint8_t* Pixel(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

}  // namespace host
