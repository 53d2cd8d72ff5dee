#pragma once

#include <string>

#include "RgbImage.h"

namespace picture {

// Renders an SVG drawing at a fixed pixel size with rsvg-convert (librsvg), run as a
// child process whose PNG output is read from a pipe.
RgbImage RasteriseSvg(const std::string& svgPath, int width, int height);

}  // namespace picture
