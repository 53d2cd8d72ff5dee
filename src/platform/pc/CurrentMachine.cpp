/*
 * Holds the current machine pointer; each scope remembers the pointer it replaced, so nested
 * scopes must end in reverse order of creation.
 */
#include "CurrentMachine.h"

#include <cstdio>
#include <cstdlib>

namespace pc {

Machine* current::InUse = nullptr;

void current::NoMachineInUse() {
  std::fputs("nightferry: a PC service was called with no machine in use\n", stderr);
  std::abort();
}

CurrentMachineScope::CurrentMachineScope(Machine& machine) : previous(current::InUse) { current::InUse = &machine; }

CurrentMachineScope::~CurrentMachineScope() { current::InUse = previous; }

}  // namespace pc
