// The page's program: reads the address's parameters as the command line's words, waits for a
// person to start it, runs the intro on the page and says how it ended. The page's events reach
// the run through the functions exported below, while the program sleeps.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Browser.h"
#include "PageRun.h"
#include "driver/MainSequence.h"
#include "host/message/ErrorLine.h"
#include "host/run/MachineSetup.h"
#include "host/web/PageWords.h"

namespace {

host::PagePicture Picture;
host::PageRun* CurrentRun = nullptr;
std::uint64_t RefreshesOfLastRun = 0;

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
  std::optional<host::PageRun> run;
  try {
    run.emplace(parsed.options, host::StartTimeOfDay(parsed.options.timeOfDay), driver::DescribeProgramState, Picture);
  } catch (const std::runtime_error& error) {
    host::SayError(error.what());
    return host::BadCaptureExitCode;
  }
  CurrentRun = &*run;
  int exitCode = 1;
  try {
    exitCode = run->Run([] { driver::RunIntro(); });
  } catch (const std::runtime_error& error) {
    host::SayError(error.what());
  }
  RefreshesOfLastRun = run->Refreshes();
  CurrentRun = nullptr;
  return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  int exitCode = RunPage(argc, argv);
  nightferry_publish_files();
  nightferry_end(exitCode);
  return exitCode;
}

// The page's events, while the program sleeps. A key's state comes as bits: 1 Shift, 2 Ctrl, 4 Alt,
// 8 Caps Lock, 16 Num Lock, 32 held down (a repeat).
extern "C" {

EMSCRIPTEN_KEEPALIVE int nightferry_key(const char* code, int state) {
  host::PageKeyPress key{code,
                         (state & 1) != 0,
                         (state & 2) != 0,
                         (state & 4) != 0,
                         (state & 8) != 0,
                         (state & 16) != 0,
                         (state & 32) != 0};
  if (CurrentRun != nullptr) return static_cast<int>(CurrentRun->Press(key));
  return static_cast<int>(host::IsFullscreenToggle(key) ? host::PageRun::KeyUse::ToggleFullscreen
                                                        : host::PageRun::KeyUse::NotOurs);
}

EMSCRIPTEN_KEEPALIVE void nightferry_motion(int dx, int dy, int spanWidth, int spanHeight) {
  if (CurrentRun != nullptr) CurrentRun->Move(dx, dy, {spanWidth, spanHeight});
}

EMSCRIPTEN_KEEPALIVE void nightferry_paint(int viewportWidth, int viewportHeight) {
  if (CurrentRun != nullptr) {
    CurrentRun->Paint({viewportWidth, viewportHeight});
  } else if (const pc::Frame* last = Picture.Shown()) {
    Picture.Show(*last, {viewportWidth, viewportHeight});  // the last frame, in a page resized
  }
}

EMSCRIPTEN_KEEPALIVE double nightferry_refreshes() {
  return static_cast<double>(CurrentRun != nullptr ? CurrentRun->Refreshes() : RefreshesOfLastRun);
}
}
