#pragma once

namespace pc {

class Machine;

namespace current {
// Set before the program's thread starts and cleared after it ended, so the program and its
// interrupt routines, which run on that thread, see the machine. Only the guard below sets it.
extern Machine* InUse;
[[noreturn]] void NoMachineInUse();
}  // namespace current

// The machine that the services of Services.h reach. Calling one with no machine in use is a
// fault of the caller: it ends the process at once with one line on standard error. Inline,
// because every byte the program moves on the video bus comes through here.
inline Machine& CurrentMachine() {
  if (current::InUse == nullptr) current::NoMachineInUse();
  return *current::InUse;
}

// Makes `machine` the current one for as long as the guard lives, and puts back the one before
// when it goes, however the scope is left. Whoever starts a program holds one.
class CurrentMachineScope {
 public:
  explicit CurrentMachineScope(Machine& machine);
  ~CurrentMachineScope();
  CurrentMachineScope(const CurrentMachineScope&) = delete;
  CurrentMachineScope& operator=(const CurrentMachineScope&) = delete;

 private:
  Machine* previous;
};

}  // namespace pc
