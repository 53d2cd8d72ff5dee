#pragma once
#include <cstdint>

// The text cursor's shape: the CRT controller's registers 0Ah and 0Bh, which INT 10h
// function 01h loads from CH and CL, scan lines counted 0..15 down a character cell.
//
//   0Ah cursor start   | 7 6 -- | 5 cursor off | 4 3 2 1 0 first scan line |
//   0Bh cursor end     | 7 --   | 6 5 skew     | 4 3 2 1 0 last scan line  |
namespace pc::cursor {

constexpr std::uint8_t OffBit = 0x20;
constexpr std::uint8_t LineMask = 0x1F;

// The BIOS's shape after a mode set to 80 x 25 colour text: an underline on lines 13 and 14.
constexpr std::uint8_t DefaultStart = 13;
constexpr std::uint8_t DefaultEnd = 14;
// The same as INT 10h takes it in CX, and as the BIOS data area keeps it.
constexpr std::uint16_t DefaultShape = DefaultStart << 8 | DefaultEnd;

}  // namespace pc::cursor
