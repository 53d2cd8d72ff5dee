/*
 * Decodes the wait count in CX:DX and passes it to the machine's clock in nanoseconds; carry
 * reports an unsupported function.
 */
#include "BiosServices.h"
#include "Machine.h"

namespace pc {

void BiosSystemService(Machine& machine, Registers& registers) {
  if (registers.ah != 0x86) {
    registers.carry = true;
    return;
  }
  std::uint32_t microseconds = static_cast<std::uint32_t>(registers.cx) << 16 | registers.dx;
  machine.WaitFor(static_cast<Nanoseconds>(microseconds) * 1000);
  registers.carry = false;
}

}  // namespace pc
