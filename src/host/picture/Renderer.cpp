/*
 * Turns a latched frame into an image, either as RGBA pixels or as colour numbers with a palette.
 * Both functions pick the mode, size the image and build a colour table; the scan-out templates do
 * the drawing, except that indexed graphics are copied directly. The image's buffers are reused
 * from call to call.
 */
#include "Renderer.h"

#include <cstring>
#include <numeric>

#include "ScanOut.h"
#include "pc/DefaultPalette.h"

namespace host {

namespace {

// A DAC entry as a 32-bit pixel whose bytes in memory are red, green, blue and alpha.
std::uint32_t RgbaPixel(const pc::Frame& frame, int dacIndex) {
  const std::uint8_t* entry = &frame.dac[static_cast<std::size_t>(dacIndex) * 3];
  std::uint8_t bytes[4] = {DacToByte(entry[0]), DacToByte(entry[1]), DacToByte(entry[2]), 0xFF};
  std::uint32_t pixel;
  // Copying the bytes keeps red first in memory on hosts of either byte order, which a shifted
  // value would not.
  std::memcpy(&pixel, bytes, sizeof pixel);
  return pixel;
}

bool IsGraphics(const pc::Frame& frame) { return frame.mode == pc::VideoMode::Graphics320x200; }

}  // namespace

void RenderFrame(const pc::Frame& frame, RgbaImage& image) {
  // RGBA bytes are written as whole 32-bit pixels, in the byte order RgbaPixel gives them.
  if (IsGraphics(frame)) {
    GraphicsColours colours;
    for (int i = 0; i < 256; ++i) colours[i] = RgbaPixel(frame, i);
    image.Resize(pc::GraphicsWidth, pc::GraphicsHeight);
    ScanOutGraphics(frame, colours, reinterpret_cast<std::uint32_t*>(image.rgba.data()), image.width * 4);
  } else {
    TextColours colours;
    for (int i = 0; i < 16; ++i) colours[i] = RgbaPixel(frame, pc::TextColourDacIndex[i]);
    image.Resize(TextImageWidth, TextImageHeight);
    ScanOutText(frame, colours, reinterpret_cast<std::uint32_t*>(image.rgba.data()), image.width * 4);
  }
}

void RenderIndexed(const pc::Frame& frame, IndexedImage& image) {
  if (IsGraphics(frame)) {
    image.width = pc::GraphicsWidth;
    image.height = pc::GraphicsHeight;
    // Graphics pixels already are DAC indices, so no colour table is needed.
    image.indices.assign(frame.pixels.begin(), frame.pixels.end());
    image.palette.resize(frame.dac.size());
    for (std::size_t i = 0; i < frame.dac.size(); ++i) image.palette[i] = DacToByte(frame.dac[i]);
    return;
  }
  // A table that maps each colour to its own number makes the scan-out write colour numbers
  // instead of colours.
  TextColoursOf<std::uint8_t> ownNumbers;
  std::iota(ownNumbers.begin(), ownNumbers.end(), std::uint8_t{0});
  image.width = TextImageWidth;
  image.height = TextImageHeight;
  image.indices.resize(static_cast<std::size_t>(TextImageWidth) * TextImageHeight);
  // One byte a pixel, so the pitch is simply the width.
  ScanOutText(frame, ownNumbers, image.indices.data(), TextImageWidth);
  image.palette.resize(pc::TextColourDacIndex.size() * 3);
  for (std::size_t colour = 0; colour < pc::TextColourDacIndex.size(); ++colour) {
    for (int component = 0; component < 3; ++component) {
      // Palette entry n must be text colour n, so the DAC is read through the index table, not in
      // order.
      image.palette[colour * 3 + component] = DacToByte(frame.dac[pc::TextColourDacIndex[colour] * 3 + component]);
    }
  }
}

}  // namespace host
