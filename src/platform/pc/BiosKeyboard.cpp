#include "BiosServices.h"
#include "Machine.h"

namespace pc {

namespace {
// How often a blocked key read looks at the buffer again; it sleeps in between.
constexpr Nanoseconds KeyReadPollNs = 10'000'000;
}  // namespace

void BiosKeyboardService(Machine& machine, Registers& registers) {
  KeyStroke key;
  switch (registers.ah) {
    case 0x00:
    case 0x10:
      while (!keyboard::Pop(machine.BiosData(), key)) machine.WaitFor(KeyReadPollNs);
      machine.KeyRead();
      registers.ax = key.Word();
      break;
    case 0x01:
    case 0x11:
      registers.zero = !keyboard::Peek(machine.BiosData(), key);
      if (!registers.zero) registers.ax = key.Word();
      break;
    case 0x02:
    case 0x12: registers.al = machine.BiosData().Byte(BiosDataArea::ShiftFlagsOffset); break;
    default: break;
  }
}

}  // namespace pc
