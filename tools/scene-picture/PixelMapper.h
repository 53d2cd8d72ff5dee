#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "IndexedPicture.h"
#include "RgbImage.h"

namespace picture {

// Gives every pixel the nearest palette index after an ordered (Bayer 8x8) dither offset.
// Pure black stays index 0 undithered, so open dark areas are exactly colour 0. Never
// chosen: the cycled colour, and black duplicates of index 0 (which would look like 0
// but hide the dots).
std::vector<std::uint8_t> MapPixels(const RgbImage& image, float dacScale,
                                    const std::array<DacEntry, PaletteSize>& palette);

}  // namespace picture
