#pragma once
#include <vector>

#include "HersheyGlyphs.h"
#include "bgi/FontImage.h"

// Lays the Hershey Roman Triplex glyphs of the printable ASCII codes 32..126 out as the
// kernel's Triplex font: design-size coordinates, advances and the top line.
bgi::StrokedFont LayOutTriplex(const std::vector<HersheyGlyph>& hershey);
