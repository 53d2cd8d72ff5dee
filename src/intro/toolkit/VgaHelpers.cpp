/*
 * Wraps BIOS interrupts and VGA port access in small helpers that keep no state of their own; the
 * two waits hold the caller until they are over.
 */
#include "VgaHelpers.h"

#include "crt/Console.h"
#include "crt/Runtime.h"
#include "pc/Ports.h"
#include "pc/Services.h"

namespace toolkit {

namespace {
constexpr std::uint8_t VerticalRetraceBit = 0x08;
}  // namespace

void InitToolkit() {
  crt::Randomize();
  crt::SetDirectVideo(false);
  crt::SetCheckBreak(false);
}

void WaitMs(std::uint16_t ms) {
  // The BIOS wait takes microseconds split over CX (high word) and DX (low word): 300 ms is
  // 300,000, so CX = 4 and DX = 37,856.
  std::uint32_t microseconds = static_cast<std::uint32_t>(ms) * 1000u;
  pc::Registers registers;
  registers.ah = 0x86;
  registers.cx = static_cast<std::uint16_t>(microseconds >> 16);
  registers.dx = static_cast<std::uint16_t>(microseconds);
  pc::Intr(0x15, registers);
}

void WaitRetrace() {
  // Lets a retrace already under way end first; otherwise a second call within the same retrace
  // would return at once.
  while ((pc::InPort(pc::port::InputStatus1) & VerticalRetraceBit) != 0) {
  }
  while ((pc::InPort(pc::port::InputStatus1) & VerticalRetraceBit) == 0) {
  }
}

void SetDacColour(std::uint8_t index, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  pc::OutPort(pc::port::DacWriteIndex, index);
  pc::OutPort(pc::port::DacData, red);
  pc::OutPort(pc::port::DacData, green);
  pc::OutPort(pc::port::DacData, blue);
}

void ClearTextScreen() {
  pc::Registers registers;
  registers.ah = 0x06;
  // A line count of 0 blanks the whole window, rows 0..24 and columns 0..79, instead of scrolling
  // it.
  registers.al = 0;
  registers.bh = 0x07;
  registers.ch = 0;
  registers.cl = 0;
  registers.dh = 24;
  registers.dl = 79;
  pc::Intr(0x10, registers);
}

void SetCursorShape(std::uint8_t start, std::uint8_t end) {
  pc::Registers registers;
  registers.ah = 0x01;
  registers.ch = start;
  registers.cl = end;
  pc::Intr(0x10, registers);
}

}  // namespace toolkit
