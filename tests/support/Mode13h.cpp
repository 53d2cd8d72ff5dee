/*
 * Sets a BIOS video mode and reaches single pixels by x and y, in the machine's video memory or in
 * a frame. The three PixelAt forms share one offset calculation, so x and y must lie on the
 * screen.
 */
#include "support/Mode13h.h"

#include "pc/Services.h"

namespace testing_support {

namespace {
// With 320 pixels to a row, x = 5 and y = 2 give 2 * 320 + 5 = 645.
std::uint32_t PixelOffset(int x, int y) { return static_cast<std::uint32_t>(y * pc::GraphicsWidth + x); }
}  // namespace

void SetVideoMode(pc::VideoMode mode) {
  pc::Registers registers;
  registers.ah = 0x00;
  registers.al = static_cast<std::uint8_t>(mode);
  pc::Intr(0x10, registers);
}

std::uint8_t& PixelAt(pc::Machine& machine, int x, int y) {
  return machine.Video().Memory(pc::Vga::GraphicsBase + PixelOffset(x, y));
}

std::uint8_t PixelAt(const pc::Machine& machine, int x, int y) {
  return machine.Video().Memory(pc::Vga::GraphicsBase + PixelOffset(x, y));
}

std::uint8_t PixelAt(const pc::Frame& frame, int x, int y) { return frame.pixels[PixelOffset(x, y)]; }

}  // namespace testing_support
