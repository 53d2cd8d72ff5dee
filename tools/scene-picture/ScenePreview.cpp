#include "ScenePreview.h"

#include <algorithm>

#include "SceneLayout.h"

namespace picture {

namespace {

// The VGA turns a 6-bit DAC level into 8 bits as v*4 + v/16.
std::uint8_t DisplayLevel(std::uint8_t level) { return static_cast<std::uint8_t>(level * 4 + level / 16); }

// Repeats the set-up's scroll and clearing. Its third change, replacing the cycled
// colour, finds nothing to do: the quantiser never uses that colour.
std::vector<std::uint8_t> SetUpPixels(const IndexedPicture& picture) {
  std::vector<std::uint8_t> pixels = picture.pixels;
  std::copy(pixels.begin() + scene::ScrolledRows * PictureWidth, pixels.end(), pixels.begin());
  for (int y = scene::FirstClearedRow; y < PictureHeight; ++y) {
    std::fill_n(pixels.begin() + y * PictureWidth, scene::ComposedWidth, 0);
  }
  return pixels;
}

}  // namespace

RgbImage RenderScenePreview(const IndexedPicture& picture) {
  const std::vector<std::uint8_t> pixels = SetUpPixels(picture);
  RgbImage preview{PictureWidth * PreviewScale, PictureHeight * PreviewScale, {}};
  preview.bytes.assign(static_cast<std::size_t>(preview.width) * preview.height * 3, 0);
  for (int y = 0; y < preview.height; ++y) {
    for (int x = 0; x < scene::RefilledWidth * PreviewScale; ++x) {
      const DacEntry& entry = picture.palette[pixels[(y / PreviewScale) * PictureWidth + x / PreviewScale]];
      std::uint8_t* target = &preview.bytes[(static_cast<std::size_t>(y) * preview.width + x) * 3];
      target[0] = DisplayLevel(entry.red);
      target[1] = DisplayLevel(entry.green);
      target[2] = DisplayLevel(entry.blue);
    }
  }
  return preview;
}

}  // namespace picture
