#pragma once
#include <chrono>
#include <vector>

#include "host/run/Options.h"
#include "host/run/ProgramEnd.h"
#include "host/run/StateDump.h"
#include "pc/Time.h"

namespace host {

// What a window run measured, for benchmarks.
struct WindowReport {
  // For each latched frame that was new on screen: how long after its refresh instant it was
  // presented, in presentation order.
  std::vector<pc::Nanoseconds> presentationLags;
  // When the window first showed a frame, on the host's steady clock.
  std::chrono::steady_clock::time_point firstFrameShown;
};

// Runs the program on the real clock in a window with sound: the program on a thread of its
// own, the event loop and the presentation of latched frames on this thread. Returns the
// process's exit code: the program's; 0 when the window is closed; 128 + the signal's number
// for SIGINT, SIGTERM, SIGHUP and SIGQUIT; 124 at the time limit; 1 when no window can be
// opened; 2 when a capture file cannot be written where it is asked for.
int RunWindow(const HostOptions& options, const Program& program, const ProgramDescriber& describeProgram,
              WindowReport* report = nullptr);

}  // namespace host
