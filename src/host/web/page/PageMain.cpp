// The page's program: reads the address's parameters as the command line's words, waits for a
// person to start it, runs the intro on the page and says how it ended. The page's events reach
// the run through PageEvents.cpp's functions, while the program sleeps.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Browser.h"
#include "PageRun.h"
#include "PageSession.h"
#include "driver/MainSequence.h"
#include "host/message/ErrorLine.h"
#include "host/run/MachineSetup.h"
#include "host/web/PageWords.h"

namespace {

// The page hands each parameter over as NAME=VALUE.
std::vector<std::pair<std::string, std::string>> ParametersOf(int argc, char** argv) {
  std::vector<std::pair<std::string, std::string>> parameters;
  for (int i = 1; i < argc; ++i) {
    std::string parameter = argv[i];
    std::size_t equals = parameter.find('=');
    if (equals == std::string::npos) {
      parameters.emplace_back(parameter, "");
    } else {
      parameters.emplace_back(parameter.substr(0, equals), parameter.substr(equals + 1));
    }
  }
  return parameters;
}

int RunPage(int argc, char** argv) {
  host::PageWords page = host::CommandWordsFor(ParametersOf(argc, argv));
  if (!page.error.empty()) {
    std::fprintf(stderr, "%s\n", page.error.c_str());
    return host::BadOptionExitCode;
  }
  host::ParsedOptions parsed = host::ParseOptions(page.words);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "%s\n", parsed.error.c_str());
    return host::BadOptionExitCode;
  }
  if (!host::CaptureTargetsWritable(parsed.options)) return host::BadCaptureExitCode;
  nightferry_wait_for_start();
  host::PageSession& session = host::ThePageSession();
  std::optional<host::PageRun> run;
  try {
    run.emplace(parsed.options, host::StartTimeOfDay(parsed.options.timeOfDay), driver::DescribeProgramState,
                session.picture);
  } catch (const std::runtime_error& error) {
    host::SayError(error.what());
    return host::BadCaptureExitCode;
  }
  session.run = &*run;
  int exitCode = 1;
  try {
    exitCode = run->Run([] { driver::RunIntro(); });
  } catch (const std::runtime_error& error) {
    host::SayError(error.what());
  }
  run->SendLastSound();
  session.refreshesOfLastRun = run->Refreshes();
  session.run = nullptr;
  return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  int exitCode = RunPage(argc, argv);
  nightferry_publish_files();
  nightferry_end(exitCode);
  return exitCode;
}
