#pragma once
#include <functional>

#include "host/run/Options.h"
#include "host/run/ProgramEnd.h"
#include "host/run/StateDump.h"

namespace host {

// Runs the program on the emulated clock, as fast as the host allows, carrying out the
// scripted actions. Returns the process's exit code: the program's; 124 at the time limit;
// 128 + the signal's number for SIGINT, SIGTERM, SIGHUP and SIGQUIT; 2 before anything runs when
// a capture cannot be written where it is asked for; 1 when the program ended with 0 but a
// capture failed during the run.
int RunHeadless(const HostOptions& options, const Program& program, const ProgramDescriber& describeProgram);

}  // namespace host
