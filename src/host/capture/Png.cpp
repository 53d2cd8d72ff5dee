#include <png.h>

#include <cerrno>
#include <span>
#include <stdexcept>
#include <vector>

#include "Png.h"

#include "AtomicFile.h"

namespace host {

namespace {

struct PngPicture {
  int width = 0;
  int height = 0;
  int colourType = PNG_COLOR_TYPE_RGBA;
  int bytesPerPixel = 4;
  const std::uint8_t* pixels = nullptr;
  std::span<const std::uint8_t> palette;  // red, green, blue triples for an indexed picture
  PixelAspect aspect;
};

// libpng's own report would be a line of its own on standard error: the writer says one instead.
[[noreturn]] void JumpBack(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void IgnoreWarning(png_structp, png_const_charp) {}

void WritePng(const std::filesystem::path& path, const PngPicture& picture) {
  AtomicFile file(path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, JumpBack, IgnoreWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  // libpng reports a failed write, a full disk included, by jumping back here; the write's own
  // reason is still in errno.
  errno = 0;
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    int error = errno;
    png_destroy_write_struct(&png, &info);
    if (error != 0) file.Fail(error);
    file.Fail("cannot encode the picture");
  }
  png_init_io(png, file.Stream());
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), 8,
               picture.colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> colours(picture.palette.size() / 3);
  for (std::size_t i = 0; i < colours.size(); ++i) {
    colours[i] = {picture.palette[i * 3], picture.palette[i * 3 + 1], picture.palette[i * 3 + 2]};
  }
  if (!colours.empty()) png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
  // pHYs counts pixels per unit along each axis: a pixel 5 wide and 6 high has 6 across for 5 down.
  png_set_pHYs(png, info, static_cast<png_uint_32>(picture.aspect.height),
               static_cast<png_uint_32>(picture.aspect.width), PNG_RESOLUTION_UNKNOWN);
  png_write_info(png, info);
  auto rowBytes = static_cast<std::size_t>(picture.width) * picture.bytesPerPixel;
  for (int y = 0; y < picture.height; ++y) {
    png_write_row(png, const_cast<png_bytep>(picture.pixels + rowBytes * y));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  file.Commit();
}

}  // namespace

void SavePng(const std::filesystem::path& path, const RgbaImage& image) {
  WritePng(path,
           {.width = image.width, .height = image.height, .pixels = image.rgba.data(), .palette = {}, .aspect = {}});
}

void SaveIndexedPng(const std::filesystem::path& path, const IndexedImage& image) {
  WritePng(path, {.width = image.width,
                  .height = image.height,
                  .colourType = PNG_COLOR_TYPE_PALETTE,
                  .bytesPerPixel = 1,
                  .pixels = image.indices.data(),
                  .palette = image.palette,
                  .aspect = PixelAspectOn4By3(image.width, image.height)});
}

}  // namespace host
