#include "CurrentMachine.h"

#include <cstdio>
#include <cstdlib>

namespace pc {

namespace {
// Set before the program's thread starts and cleared after it ended, so every thread that runs
// program code or its interrupt routines sees the same machine.
Machine* Current = nullptr;
}  // namespace

Machine& CurrentMachine() {
  if (Current == nullptr) {
    std::fputs("nightferry: a PC service was called with no machine in use\n", stderr);
    std::abort();
  }
  return *Current;
}

CurrentMachineScope::CurrentMachineScope(Machine& machine) : previous(Current) { Current = &machine; }

CurrentMachineScope::~CurrentMachineScope() { Current = previous; }

}  // namespace pc
