#pragma once

namespace pc {

class Machine;

// The machine that the services of Services.h reach. Calling one with no machine in use is a
// fault of the caller: it ends the process at once with one line on standard error.
Machine& CurrentMachine();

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
