/*
 * Counts an image's distinct colours and gives them in DAC levels. Pixels are packed into integer
 * keys and sorted, so equal colours lie side by side and each run becomes one entry weighted by
 * its length. The scale is passed in; DacScale derives one from the image.
 */
#include "ColourHistogram.h"

#include <algorithm>

namespace picture {

namespace {

std::uint32_t SourceKey(const RgbImage& image, std::size_t pixel) {
  return static_cast<std::uint32_t>(image.bytes[pixel * 3]) << 16 |
         static_cast<std::uint32_t>(image.bytes[pixel * 3 + 1]) << 8 | image.bytes[pixel * 3 + 2];
}

}  // namespace

// An empty or black image gives 0 instead of a division by zero. A brightest byte of 230 gives 46
// / 230 = 0.2, so byte 115 becomes level 23.
float DacScale(const RgbImage& image) {
  const std::uint8_t brightest = image.bytes.empty() ? 0 : *std::max_element(image.bytes.begin(), image.bytes.end());
  return brightest == 0 ? 0.0f : static_cast<float>(BrightestLevel) / brightest;
}

std::vector<WeightedColour> CountColours(const RgbImage& image, float dacScale) {
  std::vector<std::uint32_t> keys;
  const std::size_t pixelCount = image.bytes.size() / 3;
  for (std::size_t pixel = 0; pixel < pixelCount; ++pixel) {
    const std::uint32_t key = SourceKey(image, pixel);
    if (key != 0) keys.push_back(key);
  }
  std::sort(keys.begin(), keys.end());

  std::vector<WeightedColour> colours;
  for (std::size_t first = 0; first < keys.size();) {
    std::size_t last = first;
    while (last < keys.size() && keys[last] == keys[first]) ++last;
    const std::uint32_t key = keys[first];
    colours.push_back({key,
                       {static_cast<float>(key >> 16) * dacScale, static_cast<float>((key >> 8) & 0xFF) * dacScale,
                        static_cast<float>(key & 0xFF) * dacScale},
                       static_cast<float>(last - first)});
    first = last;
  }
  return colours;
}

}  // namespace picture
