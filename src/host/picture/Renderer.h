#pragma once
#include "Image.h"
#include "pc/Frame.h"

namespace host {

// A latched frame as the monitor shows it: 320 x 200 through the DAC, or the text screen in
// 9 x 16 cells at 720 x 400 with blinking, the cursor and the Preset Row Scan shift.
void RenderFrame(const pc::Frame& frame, RgbaImage& image);
// The same picture as colour numbers: the 256 DAC entries in 320 x 200, the 16 text colours in
// text mode, with the palette of that frame.
void RenderIndexed(const pc::Frame& frame, IndexedImage& image);

// The DAC's 6-bit component as the 8-bit value a display gets.
constexpr std::uint8_t DacToByte(std::uint8_t value) {
  return static_cast<std::uint8_t>((value & 0x3F) * 4 + (value & 0x3F) / 16);
}

}  // namespace host
