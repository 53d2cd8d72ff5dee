#pragma once

#include "IndexedPicture.h"

namespace picture {

// The scene draws dot n (1..DotCount) in palette index n, on black.
constexpr int DotCount = 50;

// A bright colour for dot n. Hues step by the golden angle, so dots with neighbouring
// numbers, which move at alike speeds, never share a hue; saturation varies in three steps.
DacEntry DotColour(int dot);

}  // namespace picture
