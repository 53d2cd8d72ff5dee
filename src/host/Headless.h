#pragma once
#include <functional>

#include "Options.h"
#include "ProgramEnd.h"
#include "StateDump.h"

namespace host {

// Runs the program on the emulated clock, as fast as the host allows, carrying out the
// scripted actions. Returns the process's exit code: the program's, or 124 at the time limit.
int RunHeadless(const HostOptions& options, const Program& program, const ProgramDescriber& describeProgram);

}  // namespace host
