#pragma once
#include <array>
#include <cstdint>

#include "Frame.h"

namespace pc {

// The palettes a VGA BIOS loads on a mode set, as 6-bit red, green, blue triples.
DacTable DefaultTextPalette();
DacTable DefaultGraphicsPalette();

// Text attributes 0..15 select these DAC entries through the attribute controller.
constexpr std::array<std::uint8_t, 16> TextColourDacIndex = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

}  // namespace pc
