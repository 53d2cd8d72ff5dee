#include "MouseDriver.h"

#include "Machine.h"

namespace pc {

void MouseDriverService(Machine& machine, Registers& registers) {
  switch (registers.ax) {
    case 0x0000:  // reset: driver present, two buttons, pointer to the centre
      machine.SetMousePosition(MouseDriverWidth / 2, MouseDriverHeight / 2);
      registers.ax = 0xFFFF;
      registers.bx = 2;
      break;
    case 0x0003:
      registers.bx = 0;  // no host button ever reaches the driver
      registers.cx = static_cast<std::uint16_t>(machine.MouseX());
      registers.dx = static_cast<std::uint16_t>(machine.MouseY());
      break;
    case 0x0004:
      machine.SetMousePosition(static_cast<std::int16_t>(registers.cx), static_cast<std::int16_t>(registers.dx));
      break;
    default: break;
  }
}

}  // namespace pc
