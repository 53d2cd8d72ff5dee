#include "ProgramEnd.h"

#include <cstdio>

#include "pc/Machine.h"

namespace host {

int RunToEnd(const Program& program) {
  try {
    program();
  } catch (const pc::ProgramEnded& ended) {
    return ended.exitCode;
  } catch (const pc::TimeLimitReached& reached) {
    std::fprintf(stderr, "nightferry: the program was still running at %.3f s; stopped\n",
                 static_cast<double>(reached.at) / 1e9);
    return TimeLimitExitCode;
  }
  return 0;
}

}  // namespace host
