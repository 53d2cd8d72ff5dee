#pragma once

#include <cstdint>
#include <vector>

#include "IndexedPicture.h"

namespace picture {

// Lays the picture out as a ColoRIX RIX3 file: signature, size, palette type 0xAF (a
// 256-entry VGA palette follows), storage type 0 (plain bytes), palette, pixels.
std::vector<std::uint8_t> EncodeRix(const IndexedPicture& picture);

}  // namespace picture
