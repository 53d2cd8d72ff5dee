#pragma once

namespace pc {

class Machine;
struct Registers;

// The mouse driver's virtual screen in the 320 x 200 mode: two units per pixel column.
constexpr int MouseDriverWidth = 640;
constexpr int MouseDriverHeight = 200;

// INT 33h: 0 reset, 3 position and buttons, 4 set position.
void MouseDriverService(Machine& machine, Registers& registers);

}  // namespace pc
