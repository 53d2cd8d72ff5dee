// How far ahead of real time the emulated clock runs the intro, without sound and with nothing
// captured: the same program built natively and by emscripten (run under node), so that
// bench/web/page-bench prints both from one run on the same machine.
// Usage: nightferry-clock-speed [EMULATED-SECONDS]   (600 by default)
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "driver/MainSequence.h"
#include "host/run/MachineSetup.h"
#include "host/run/Options.h"
#include "host/run/ProgramEnd.h"
#include "host/run/StartScreen.h"
#include "pc/CurrentMachine.h"
#include "pc/Machine.h"

int main(int argc, char** argv) {
  const char* seconds = argc > 1 ? argv[1] : "600";
  host::ParsedOptions parsed = host::ParseOptions({"--time-of-day", "12:00:00.00", "--until", seconds});
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "%s\n", parsed.error.c_str());
    return 2;
  }
  pc::Machine machine(host::MachineOptionsFor(parsed.options, pc::ClockKind::Emulated, *parsed.options.timeOfDay));
  host::PrepareStartScreen(machine, std::nullopt);
  pc::CurrentMachineScope inUse(machine);
  auto start = std::chrono::steady_clock::now();
  int exitCode = host::RunToEnd([] { driver::RunIntro(); });
  std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
  double emulated = static_cast<double>(machine.Now()) / pc::NanosecondsPerSecond;
  std::printf("%.1f emulated seconds in %.3f s: %.0f emulated seconds per second\n", emulated, wall.count(),
              emulated / wall.count());
  return exitCode == host::TimeLimitExitCode ? 0 : 1;
}
