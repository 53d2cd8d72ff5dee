#pragma once
#include <filesystem>

#include "host/picture/Image.h"

namespace testing_support {

// A PNG file as RGBA; empty (width 0) when it cannot be read.
host::RgbaImage LoadPng(const std::filesystem::path& path);
// The mean of a pixel's red, green and blue.
int Brightness(const host::RgbaImage& image, int x, int y);

}  // namespace testing_support
