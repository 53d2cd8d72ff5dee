#include "ProgramEnd.h"

#include <cstdio>

#include "pc/CurrentMachine.h"
#include "pc/Machine.h"

namespace host {

int RunToEnd(const Program& program) {
  try {
    program();
  } catch (const pc::ProgramEnded& ended) {
    return ended.exitCode;
  } catch (const pc::TimeLimitReached& reached) {
    // Stopped from outside, perhaps half-way through writing a file: nothing is left behind.
    pc::CurrentMachine().Files().DiscardCreatedFiles();
    std::fprintf(stderr, "nightferry: the program was still running at %.3f s; stopped\n",
                 static_cast<double>(reached.at) / 1e9);
    return TimeLimitExitCode;
  }
  return 0;
}

}  // namespace host
