/*
 * Turns an RGB raster into palette indices, one byte per pixel. The palette is first reduced to
 * the indices a pixel may take. Each non-black pixel is then scaled to DAC levels, shifted by a
 * position-dependent offset and matched against that list by exhaustive search.
 */
#include "PixelMapper.h"

#include <limits>

#include "DacColour.h"
#include "SceneLayout.h"

namespace picture {

namespace {

// Peak-to-peak size of the dither offset, in DAC levels: enough to break the bands of
// the dark ramps without turning flat areas grainy.
constexpr float DitherAmplitude = 2.0f;

constexpr int BayerSize = 8;

// The lowest coordinate bits weigh most, so neighbouring thresholds lie far apart.
int BayerThreshold(int x, int y) {
  // Each pass appends two bits, giving 0..63: (1,0) yields 32, (1,1) yields 16 and (0,1) yields
  // 48.
  int threshold = 0;
  for (int bit = 1; bit < BayerSize; bit *= 2) {
    const int xBit = (x & bit) != 0;
    const int yBit = (y & bit) != 0;
    threshold = threshold * 4 + ((xBit ^ yBit) << 1 | yBit);
  }
  return threshold;
}

std::vector<int> UsableIndices(const std::array<DacEntry, PaletteSize>& palette) {
  // Index 0 is listed unconditionally, so the list cannot be empty.
  std::vector<int> usable = {0};
  for (int index = 1; index < PaletteSize; ++index) {
    if (index != scene::CycledColour && !(palette[index] == DacEntry{})) usable.push_back(index);
  }
  return usable;
}

}  // namespace

std::vector<std::uint8_t> MapPixels(const RgbImage& image, float dacScale,
                                    const std::array<DacEntry, PaletteSize>& palette) {
  const std::vector<int> usable = UsableIndices(palette);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(image.width) * image.height, 0);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const std::size_t pixel = static_cast<std::size_t>(y) * image.width + x;
      const std::uint8_t* source = &image.bytes[pixel * 3];
      if (source[0] == 0 && source[1] == 0 && source[2] == 0) continue;
      // The half step centres the offsets on zero: threshold 0 gives about -0.98 and 63 about
      // +0.98. All three components share the offset, so it shifts brightness.
      const float offset =
          ((BayerThreshold(x % BayerSize, y % BayerSize) + 0.5f) / (BayerSize * BayerSize) - 0.5f) * DitherAmplitude;
      const DacColour colour = {source[0] * dacScale + offset, source[1] * dacScale + offset,
                                source[2] * dacScale + offset};
      int nearest = 0;
      float best = std::numeric_limits<float>::max();
      for (int index : usable) {
        const float distance = ColourDistance(colour, ToDacColour(palette[index]));
        // The strict comparison lets the lowest index win a tie.
        if (distance < best) {
          best = distance;
          nearest = index;
        }
      }
      pixels[pixel] = static_cast<std::uint8_t>(nearest);
    }
  }
  return pixels;
}

}  // namespace picture
