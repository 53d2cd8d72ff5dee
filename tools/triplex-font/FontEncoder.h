#pragma once
#include <cstdint>
#include <vector>

#include "bgi/FontImage.h"

// The stroked font image the kernel registers (layout in bgi/ImageFormat.h).
std::vector<std::uint8_t> EncodeFont(const bgi::StrokedFont& font);
