#pragma once
#include <cstdint>
#include <numeric>
#include <vector>

namespace host {

// Pixels as a display shows them: 8-bit red, green, blue, alpha, row after row.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  // As a vector resizes: the bytes kept keep their values, new ones are 0. A renderer that
  // writes every pixel of each frame then does not clear the image first, at every frame.
  void Resize(int newWidth, int newHeight) {
    width = newWidth;
    height = newHeight;
    rgba.resize(static_cast<std::size_t>(width) * height * 4);
  }
  std::uint8_t* Pixel(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
  const std::uint8_t* Pixel(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

// Pixels as colour numbers into a palette of 8-bit red, green, blue triples.
struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> indices;
  std::vector<std::uint8_t> palette;  // red, green, blue for each colour number
};

// The shape of one pixel of a `width` x `height` picture shown on a 4:3 screen, as the smallest
// whole numbers: 5 wide to 6 high for 320 x 200, 20 to 27 for 720 x 400.
struct PixelAspect {
  int width = 1;
  int height = 1;
};
constexpr PixelAspect PixelAspectOn4By3(int width, int height) {
  int across = 4 * height;
  int down = 3 * width;
  int common = std::gcd(across, down);
  return {across / common, down / common};
}

}  // namespace host
