#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "RgbImage.h"

namespace picture {

// Decodes a PNG held in memory; any transparency is laid over black.
RgbImage DecodePng(std::span<const std::uint8_t> png);

void WritePng(const std::string& path, const RgbImage& image);

}  // namespace picture
