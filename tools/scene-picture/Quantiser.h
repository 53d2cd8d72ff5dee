#pragma once

#include "IndexedPicture.h"
#include "RgbImage.h"

namespace picture {

// Reduces a 320x200 raster to the scene's 256-colour picture: index 0 black, indices
// 1..50 the dots' colours, the rest chosen from the picture by median cut refined with
// k-means; the top rows are blanked and the brightest component becomes level 46.
IndexedPicture QuantisePicture(RgbImage image);

}  // namespace picture
