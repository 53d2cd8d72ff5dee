#pragma once
#include "host/picture/Image.h"

namespace testing_support {

// An image enlarged to `width` x `height` the plain way: each destination pixel is the mean of
// the source area it covers, weighted by how much of each source pixel it covers, in floating
// point and rounded once.
host::RgbaImage AreaScaled(const host::RgbaImage& image, int width, int height);

// The largest difference of one channel between two images of one size.
int LargestDifference(const host::RgbaImage& a, const host::RgbaImage& b);

}  // namespace testing_support
