#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace bgi {

// A mode a driver offers: a BIOS mode with one byte per pixel, rows of `width` bytes.
struct DriverMode {
  std::uint8_t biosMode = 0;
  int width = 0;
  int height = 0;
};

struct DriverImage {
  std::string name;
  std::vector<DriverMode> modes;
};

// Reads a driver image (layout in ImageFormat.h): grOk, grInvalidVersion for a format this
// kernel does not know, grInvalidDriver for anything that is not a sound driver image.
int ReadDriverImage(std::span<const std::uint8_t> image, DriverImage& driver);

}  // namespace bgi
