#pragma once
#include <cstdint>
#include <span>

#include "host/picture/Image.h"

namespace icon {

// The scene picture's RIX3 file as the screen shows it, in 8-bit colours; throws
// std::runtime_error naming what is wrong when the bytes are not such a picture.
host::RgbaImage DecodeScenePicture(std::span<const std::uint8_t> rix);

// A square icon of `side` pixels: the ferry and its reflection, cut so that the part is square
// on a 4:3 screen (whose pixels are 5 wide to 6 high at 320 x 200), enlarged sharply.
host::RgbaImage MakeIcon(const host::RgbaImage& picture, int side);

}  // namespace icon
