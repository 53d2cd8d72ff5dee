#include "VgaHelpers.h"

#include "crt/Console.h"
#include "crt/Runtime.h"
#include "pc/Services.h"

namespace toolkit {

namespace {
constexpr std::uint16_t InputStatusPort = 0x3DA;
constexpr std::uint8_t VerticalRetraceBit = 0x08;
constexpr std::uint16_t DacWriteIndexPort = 0x3C8;
constexpr std::uint16_t DacDataPort = 0x3C9;
}  // namespace

void InitToolkit() {
  crt::Randomize();
  crt::SetDirectVideo(false);
  crt::SetCheckBreak(false);
}

void WaitMs(std::uint16_t ms) {
  std::uint32_t microseconds = static_cast<std::uint32_t>(ms) * 1000u;
  pc::Registers registers;
  registers.ah = 0x86;
  registers.cx = static_cast<std::uint16_t>(microseconds >> 16);
  registers.dx = static_cast<std::uint16_t>(microseconds);
  pc::Intr(0x15, registers);
}

void WaitRetrace() {
  while ((pc::InPort(InputStatusPort) & VerticalRetraceBit) != 0) {
  }
  while ((pc::InPort(InputStatusPort) & VerticalRetraceBit) == 0) {
  }
}

void SetDacColour(std::uint8_t index, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  pc::OutPort(DacWriteIndexPort, index);
  pc::OutPort(DacDataPort, red);
  pc::OutPort(DacDataPort, green);
  pc::OutPort(DacDataPort, blue);
}

void ClearTextScreen() {
  pc::Registers registers;
  registers.ah = 0x06;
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
