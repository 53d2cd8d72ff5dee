#pragma once
// What the intro's scene does with its picture, as far as the picture's making cares: the
// scene's own numbers (scroll, cleared rows, cycled colour, refilled columns) and what the
// picture keeps for them.
#include "scene/PictureLayout.h"

namespace picture {

// The picture's top rows, 0..13, are kept black.
constexpr int BlackTopRows = 14;

}  // namespace picture
