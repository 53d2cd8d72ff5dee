#pragma once
#include <cstdint>

#include "pc/Frame.h"
#include "pc/Machine.h"

namespace testing_support {

// A BIOS mode set (INT 10h function 0) on the current machine, as a program makes it: the
// screen cleared and the default palette loaded.
void SetVideoMode(pc::VideoMode mode);
// 320 x 200 x 256 colours: BIOS mode 13h.
inline void EnterMode13h() { SetVideoMode(pc::VideoMode::Graphics320x200); }

// A pixel of the 320 x 200 screen in video memory, taken or set without bus time; or as a
// refresh latched it.
std::uint8_t& PixelAt(pc::Machine& machine, int x, int y);
std::uint8_t PixelAt(const pc::Machine& machine, int x, int y);
std::uint8_t PixelAt(const pc::Frame& frame, int x, int y);

}  // namespace testing_support
