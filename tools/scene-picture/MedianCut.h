#pragma once

#include <vector>

#include "ColourHistogram.h"

namespace picture {

// Splits the colours into at most `count` boxes, always cutting the box with the largest
// weighted error at the weighted median of its widest component, and returns the boxes'
// weighted means. The same input always gives the same result.
std::vector<DacColour> SplitByMedianCut(std::vector<WeightedColour> colours, int count);

}  // namespace picture
