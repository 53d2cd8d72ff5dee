/*
 * Reads a PNG as it is stored, without converting its pixels, so that a palette image gives its
 * indices and its palette apart. ReadPng copies what it needs out of libpng's structures before
 * destroying them.
 */
#include "PngReader.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace testing_support {

StoredPng ReadPng(const std::filesystem::path& path) {
  StoredPng stored;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) return stored;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back here, so a broken file gives an empty result and not a
  // half-filled one.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return {};
  }
  png_init_io(png, file.get());
  png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  stored.width = static_cast<int>(png_get_image_width(png, info));
  stored.height = static_cast<int>(png_get_image_height(png, info));
  stored.colourType = png_get_color_type(png, info);
  // For 8-bit RGB at a width of 320, a row of 960 bytes gives 3.
  stored.bytesPerPixel = static_cast<int>(png_get_rowbytes(png, info)) / stored.width;
  png_bytepp rows = png_get_rows(png, info);
  for (int y = 0; y < stored.height; ++y) {
    stored.pixels.insert(stored.pixels.end(), rows[y], rows[y] + stored.width * stored.bytesPerPixel);
  }
  png_colorp colours = nullptr;
  int count = 0;
  if (png_get_PLTE(png, info, &colours, &count) != 0) {
    for (int i = 0; i < count; ++i) {
      stored.palette.insert(stored.palette.end(), {colours[i].red, colours[i].green, colours[i].blue});
    }
  }
  int unit = 0;
  png_get_pHYs(png, info, &stored.pixelsPerUnitX, &stored.pixelsPerUnitY, &unit);
  png_destroy_read_struct(&png, &info, nullptr);
  return stored;
}

}  // namespace testing_support
