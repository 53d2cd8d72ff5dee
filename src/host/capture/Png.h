#pragma once
#include <filesystem>

#include "host/picture/Image.h"

namespace host {

// Each writer puts its file in place only once it is whole (AtomicFile.h), and throws
// std::runtime_error with a one-line reason when it cannot be written.
void SavePng(const std::filesystem::path& path, const RgbaImage& image);
// An indexed PNG with the image's palette and a pHYs chunk with the pixel aspect on a 4:3 screen.
void SaveIndexedPng(const std::filesystem::path& path, const IndexedImage& image);

}  // namespace host
