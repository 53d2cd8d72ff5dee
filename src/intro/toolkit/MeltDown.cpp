#include "MeltDown.h"

#include <cstdint>

#include "pc/Services.h"

namespace toolkit {

namespace {
constexpr std::uint16_t ScreenSegment = pc::GraphicsSegment;
constexpr int RowBytes = 320;
constexpr int ScreenBytes = 64000;
}  // namespace

void MeltDown() {
  // Rows and columns count from 1, so column 320 is the first pixel of the next row; the
  // positions this reaches past the screen are left alone.
  for (int sampleRow = 200; sampleRow >= 1; --sampleRow) {
    for (int column = 1; column <= RowBytes; ++column) {
      int source = sampleRow * RowBytes + column;
      if (source >= ScreenBytes) continue;
      std::uint8_t colour = pc::PeekByte(ScreenSegment, static_cast<std::uint16_t>(source));
      for (int row = 200; row >= sampleRow; --row) {
        int target = row * RowBytes + column;
        if (target < ScreenBytes) pc::PokeByte(ScreenSegment, static_cast<std::uint16_t>(target), colour);
      }
    }
  }
}

}  // namespace toolkit
