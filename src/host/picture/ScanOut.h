#pragma once
#include <array>
#include <cstdint>

#include "PictureLayout.h"
#include "pc/Frame.h"

namespace host {

// The picture the VGA scans out of a latched frame: 320 x 200 in graphics mode, the text screen
// in 9 x 16 cells at 720 x 400 with blinking, the cursor and the Preset Row Scan shift. One
// scan-out serves every kind of pixel: each pixel is written as `colours` gives it, by palette
// index in graphics and by attribute colour (0..15) in text, so indices (8-bit pixels), RGBA and a
// display's own format (32-bit pixels) all come from the same code.
template <typename Pixel>
using GraphicsColoursOf = std::array<Pixel, 256>;
template <typename Pixel>
using TextColoursOf = std::array<Pixel, 16>;
using GraphicsColours = GraphicsColoursOf<std::uint32_t>;
using TextColours = TextColoursOf<std::uint32_t>;

constexpr int TextCellWidth = 9;
constexpr int TextCellHeight = 16;
constexpr int TextImageWidth = pc::TextColumns * TextCellWidth;
constexpr int TextImageHeight = pc::TextRows * TextCellHeight;

// The size of the picture a frame in `mode` scans out to.
constexpr Size ScanOutSize(pc::VideoMode mode) {
  return mode == pc::VideoMode::Graphics320x200 ? Size{pc::GraphicsWidth, pc::GraphicsHeight}
                                                : Size{TextImageWidth, TextImageHeight};
}

// Only rows [firstRow, endRow) (all of them with the defaults); `pitchBytes` goes from one row's
// start to the next's. Instantiated for 8-bit and 32-bit pixels.
template <typename Pixel>
void ScanOutGraphics(const pc::Frame& frame, const GraphicsColoursOf<Pixel>& colours, Pixel* pixels, int pitchBytes,
                     int firstRow = 0, int endRow = pc::GraphicsHeight);
template <typename Pixel>
void ScanOutText(const pc::Frame& frame, const TextColoursOf<Pixel>& colours, Pixel* pixels, int pitchBytes,
                 int firstRow = 0, int endRow = TextImageHeight);

}  // namespace host
