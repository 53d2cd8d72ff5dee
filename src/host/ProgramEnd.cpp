/*
 * Turns a plain return, ProgramEnded and TimeLimitReached into an exit code; other exceptions pass
 * through to the caller.
 */
#include "ProgramEnd.h"

#include <cstdio>

#include "pc/Services.h"

namespace host {

int RunToEnd(const Program& program) {
  try {
    program();
  } catch (const pc::ProgramEnded& ended) {
    // A program that ended by itself keeps the files it made; one stopped from outside loses them,
    // as at the time limit.
    if (ended.stoppedFromOutside) pc::CurrentMachine().Files().DiscardCreatedFiles();
    return ended.exitCode;
  } catch (const pc::TimeLimitReached& reached) {
    pc::CurrentMachine().Files().DiscardCreatedFiles();
    std::fprintf(stderr, "nightferry: the program was still running at %.3f s; stopped\n",
                 static_cast<double>(reached.at) / 1e9);
    return TimeLimitExitCode;
  }
  return 0;
}

}  // namespace host
