#pragma once

namespace pc {

class Machine;
struct Registers;

// INT 10h: set mode, cursor shape and position, scroll, character output, get mode.
void BiosVideoService(Machine& machine, Registers& registers);
// INT 15h: function 86h, wait CX:DX microseconds.
void BiosSystemService(Machine& machine, Registers& registers);
// INT 16h: read a key, check for a key, shift flags.
void BiosKeyboardService(Machine& machine, Registers& registers);

}  // namespace pc
