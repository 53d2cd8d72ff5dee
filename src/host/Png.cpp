/*
 * Encodes an RGBA picture as a PNG, row by row through libpng, into an AtomicFile that is
 * committed only when every libpng call has returned normally.
 */
#include <png.h>

#include <stdexcept>

#include "Captures.h"

namespace host {

void SavePng(const std::filesystem::path& path, const RgbaImage& image) {
  AtomicFile file(path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  // libpng reports a failed write, a full disk included, by jumping back here.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    // Also reached when one of the two structures could not be created; png_destroy_write_struct
    // accepts null pointers for that case.
    png_destroy_write_struct(&png, &info);
    file.Fail("cannot encode or write the picture");
  }
  png_init_io(png, file.Stream());
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) {
    png_write_row(png, const_cast<png_bytep>(image.Pixel(0, y)));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  file.Commit();
}

}  // namespace host
