/*
 * Decodes a PNG through libpng's simplified interface: the first call reads the size, which the
 * image needs before the second writes RGBA pixels into it.
 */
#include "support/PngFile.h"

#include <png.h>

namespace testing_support {

host::RgbaImage LoadPng(const std::filesystem::path& path) {
  host::RgbaImage image;
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&png, path.c_str()) == 0) return image;
  png.format = PNG_FORMAT_RGBA;
  image.Resize(static_cast<int>(png.width), static_cast<int>(png.height));
  // A row stride of 0 means rows packed without gaps.
  png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr);
  return image;
}

}  // namespace testing_support
