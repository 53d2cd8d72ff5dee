#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "scene/PictureLayout.h"

namespace picture {

using scene::PictureHeight;
using scene::PictureWidth;
constexpr int PaletteSize = 256;
// No palette component goes above this DAC level: the picture's brightest component is
// mapped to it.
constexpr int BrightestLevel = 46;

// One VGA DAC entry, 6-bit components.
struct DacEntry {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  bool operator==(const DacEntry&) const = default;
};

// The scene picture as the intro carries it: a 256-entry DAC palette and one palette
// index per pixel, row-major, top row first.
struct IndexedPicture {
  std::array<DacEntry, PaletteSize> palette{};
  std::vector<std::uint8_t> pixels;
};

}  // namespace picture
