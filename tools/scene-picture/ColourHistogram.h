#pragma once

#include <cstdint>
#include <vector>

#include "DacColour.h"
#include "RgbImage.h"

namespace picture {

// One distinct source colour of the picture, with the number of pixels that have it.
struct WeightedColour {
  std::uint32_t sourceKey = 0;  // 0xRRGGBB of the raster, a total order for stable sorting
  DacColour colour;
  float weight = 0;
};

// Factor from raster bytes to DAC levels that maps the brightest component to BrightestLevel.
float DacScale(const RgbImage& image);

// The distinct colours of all pixels that are not pure black, ordered by sourceKey.
std::vector<WeightedColour> CountColours(const RgbImage& image, float dacScale);

}  // namespace picture
