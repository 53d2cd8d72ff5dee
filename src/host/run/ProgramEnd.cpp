/*
 * Runs the program and turns its return, or an exception caught here, into an exit code,
 * discarding the files it created when the end was not its own.
 */
#include "ProgramEnd.h"

#include <cstdio>
#include <stdexcept>

#include "host/message/ErrorLine.h"
#include "pc/CurrentMachine.h"
#include "pc/Machine.h"

namespace host {

int RunToEnd(const Program& program) {
  try {
    program();
  } catch (const pc::ProgramEnded& ended) {
    if (ended.stoppedFromOutside) pc::CurrentMachine().Files().DiscardCreatedFiles();
    return ended.exitCode;
  } catch (const pc::TimeLimitReached& reached) {
    pc::CurrentMachine().Files().DiscardCreatedFiles();
    char line[80];
    // The time is held in nanoseconds, so 60000000000 is printed as 60.000 s.
    std::snprintf(line, sizeof line, "the program was still running at %.3f s; stopped",
                  static_cast<double>(reached.at) / 1e9);
    SayError(line);
    return TimeLimitExitCode;
  } catch (const std::exception& error) {
    pc::CurrentMachine().Files().DiscardCreatedFiles();
    SayError(error);
    return CannotStartExitCode;
  }
  return 0;
}

}  // namespace host
