#pragma once
#include <filesystem>

#include "host/Image.h"

namespace testing_support {

// A PNG file's pixels as RGBA; an empty image when it cannot be read.
host::RgbaImage LoadPng(const std::filesystem::path& path);

}  // namespace testing_support
