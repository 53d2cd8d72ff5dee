// What the window costs the host, under Xvfb: the CPU that a run idling in a wait takes, and
// how late each latched frame reaches the screen. Run it with a display, e.g.
//   xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" build/bench/nightferry_bench --benchmark_filter=Window
// (-noreset: the server would otherwise reset between two runs and turn the second away).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>

#include "host/window/Window.h"
#include "pc/CursorShape.h"
#include "pc/Services.h"
#include "support/Mode13h.h"
#include "toolkit/VgaHelpers.h"

namespace {

constexpr int RunSeconds = 5;

double ProcessCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double WallSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

bool DisplayMissing(benchmark::State& state) {
  if (std::getenv("DISPLAY") != nullptr) return false;
  state.SkipWithError("no display: run under xvfb-run");
  return true;
}

host::HostOptions WindowOptions() {
  host::HostOptions options;
  options.timeOfDay = pc::TimeOfDay{21, 30, 0, 0};
  options.scale = 3;  // 960 x 720, the size the figures are given for
  return options;
}

// The window over a program that sits in a long wait: the DOS prompt with its blinking cursor
// (argument 0), a still 320 x 200 picture (argument 1), or the prompt with the cursor switched
// off, a text screen that never changes (argument 2). The window's start-up is not counted. The
// sound device plays the chip's silence when there is one (SDL_AUDIODRIVER=dummy without a card).
void WindowIdle(benchmark::State& state) {
  if (DisplayMissing(state)) return;
  auto screen = state.range(0);
  double cpu = 0, wall = 0;
  for (auto _ : state) {
    int exitCode = host::RunWindow(WindowOptions(),
                                   [screen, &cpu, &wall] {
                                     if (screen == 1) {
                                       testing_support::EnterMode13h();
                                       for (std::uint16_t i = 0; i < 64000; ++i)
                                         pc::PokeByte(0xA000, i, static_cast<std::uint8_t>(i / 320));
                                     }
                                     if (screen == 2) toolkit::SetCursorShape(pc::cursor::OffBit, 0);
                                     toolkit::WaitMs(1000);
                                     double cpuBefore = ProcessCpuSeconds(), wallBefore = WallSeconds();
                                     toolkit::WaitMs(RunSeconds * 1000);
                                     cpu += ProcessCpuSeconds() - cpuBefore;
                                     wall += WallSeconds() - wallBefore;
                                   },
                                   {});
    if (exitCode != 0) {
      state.SkipWithError(("the window run ended with code " + std::to_string(exitCode)).c_str());
      return;
    }
  }
  state.counters["cpu_s_per_s"] = cpu / wall;
}
BENCHMARK(WindowIdle)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// A program that changes the picture at every refresh: each latched frame is new, and its
// presentation is timed against its refresh instant.
void WindowFramePacing(benchmark::State& state) {
  if (DisplayMissing(state)) return;
  host::WindowReport report;
  double cpu = 0, wall = 0;
  for (auto _ : state) {
    double cpuBefore = ProcessCpuSeconds(), wallBefore = WallSeconds();
    int exitCode = host::RunWindow(
        WindowOptions(),
        [] {
          testing_support::EnterMode13h();
          for (int frame = 0; frame < RunSeconds * 70; ++frame) {
            auto row = static_cast<std::uint16_t>(frame % 200 * 320);
            for (std::uint16_t x = 0; x < 320; ++x) pc::PokeByte(0xA000, row + x, static_cast<std::uint8_t>(frame));
            toolkit::WaitRetrace();
          }
        },
        {}, &report);
    cpu += ProcessCpuSeconds() - cpuBefore;
    wall += WallSeconds() - wallBefore;
    if (exitCode != 0) {
      state.SkipWithError(("the window run ended with code " + std::to_string(exitCode)).c_str());
      return;
    }
  }
  std::vector<pc::Nanoseconds> lags = report.presentationLags;
  if (lags.empty()) {
    state.SkipWithError("no frame was presented");
    return;
  }
  std::sort(lags.begin(), lags.end());
  auto at = [&lags](double fraction) {
    return static_cast<double>(lags[static_cast<std::size_t>(fraction * static_cast<double>(lags.size() - 1))]) / 1e6;
  };
  state.counters["lag_median_ms"] = at(0.5);
  state.counters["lag_p99_ms"] = at(0.99);
  state.counters["frames_presented"] = static_cast<double>(lags.size());
  state.counters["cpu_s_per_s"] = cpu / wall;
}
BENCHMARK(WindowFramePacing)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
