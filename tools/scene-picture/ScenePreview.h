#pragma once

#include "IndexedPicture.h"
#include "RgbImage.h"

namespace picture {

constexpr int PreviewScale = 3;

// The picture as the running scene shows it: scrolled up,
// the bottom rows cleared and only the shown columns kept; enlarged PreviewScale times.
RgbImage RenderScenePreview(const IndexedPicture& picture);

}  // namespace picture
