/*
 * Parses the command line, answers bad options, help and version at once, and otherwise hands the
 * intro to the headless or the window runner, whose result becomes the exit code.
 */
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "driver/MainSequence.h"
#include "host/headless/Headless.h"
#include "host/run/ExitCodes.h"
#include "host/run/Options.h"
#include "host/window/Window.h"
#include "NightferryVersion.h"

int main(int argc, char** argv) {
  // A file-size limit then shows as a short write, which every writer reports, not as a kill.
  std::signal(SIGXFSZ, SIG_IGN);
  std::vector<std::string> arguments(argv + 1, argv + argc);
  host::ParsedOptions parsed = host::ParseOptions(arguments);
  // Tested before help and version, so a parse error wins over both.
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "%s\n", parsed.error.c_str());
    return host::BadOptionExitCode;
  }
  if (parsed.options.help) {
    std::fputs(host::UsageText(), stdout);
    return 0;
  }
  if (parsed.options.version) {
    std::puts("nightferry " NIGHTFERRY_VERSION);
    return 0;
  }
  // Both runners get this same callable and the same state dump function.
  host::Program program = [] { driver::RunIntro(); };
  if (parsed.options.headless) return host::RunHeadless(parsed.options, program, driver::DescribeProgramState);
  return host::RunWindow(parsed.options, program, driver::DescribeProgramState);
}
