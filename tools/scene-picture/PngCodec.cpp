/*
 * Converts between PNG data and the plain RGB raster through libpng's simplified API. Decoding
 * asks for RGBA whatever the source format, then folds alpha into the colours. Failures in either
 * direction become std::runtime_error carrying libpng's message.
 */
#include "PngCodec.h"

#include <png.h>

#include <stdexcept>
#include <vector>

namespace picture {

RgbImage DecodePng(std::span<const std::uint8_t> png) {
  png_image reading{};
  // libpng checks this field, so it must be set before the first call.
  reading.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&reading, png.data(), png.size())) {
    throw std::runtime_error(std::string("PNG: ") + reading.message);
  }
  reading.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(reading));
  if (!png_image_finish_read(&reading, nullptr, rgba.data(), 0, nullptr)) {
    // The message is copied out before the image structure is released.
    const std::string message = reading.message;
    png_image_free(&reading);
    throw std::runtime_error("PNG: " + message);
  }

  RgbImage image;
  image.width = static_cast<int>(reading.width);
  image.height = static_cast<int>(reading.height);
  image.bytes.resize(rgba.size() / 4 * 3);
  for (std::size_t pixel = 0; pixel < rgba.size() / 4; ++pixel) {
    const unsigned alpha = rgba[pixel * 4 + 3];
    for (int channel = 0; channel < 3; ++channel) {
      // Adding 127 rounds to nearest: 200 at alpha 128 gives 25727 / 255 = 100.
      image.bytes[pixel * 3 + channel] = static_cast<std::uint8_t>((rgba[pixel * 4 + channel] * alpha + 127) / 255);
    }
  }
  return image;
}

void WritePng(const std::string& path, const RgbImage& image) {
  png_image writing{};
  writing.version = PNG_IMAGE_VERSION;
  writing.width = static_cast<png_uint_32>(image.width);
  writing.height = static_cast<png_uint_32>(image.height);
  writing.format = PNG_FORMAT_RGB;
  // A row stride of 0 means tightly packed rows, as RgbImage stores them.
  if (!png_image_write_to_file(&writing, path.c_str(), 0, image.bytes.data(), 0, nullptr)) {
    throw std::runtime_error("cannot write " + path + ": " + writing.message);
  }
}

}  // namespace picture
