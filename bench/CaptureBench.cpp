// How fast a capture of a whole run goes: seconds of the run written per second of host time.
// Sharing needs the .mp4 of a full run to keep up with real time (1.0) on a 2-core machine.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "driver/MainSequence.h"
#include "host/headless/Headless.h"
#include "pc/CurrentMachine.h"
#include "pc/Machine.h"
#include "pc/Services.h"

namespace {

// The loading screen, 11 s of the scene and the credits to the program's exit: about 28 s.
void CaptureFullRun(benchmark::State& state, const char* extension) {
  std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("nightferry-bench-" + std::to_string(getpid()) + extension);
  host::ParsedOptions parsed = host::ParseOptions(
      {"--headless", "--time-of-day", "12:00:00.00", "--at", "20:key=space", "--video", file.string()});
  double runSeconds = 0;
  for (auto _ : state) {
    int exitCode = host::RunHeadless(parsed.options,
                                     [&runSeconds] {
                                       try {
                                         driver::RunIntro();
                                       } catch (...) {
                                         runSeconds +=
                                             static_cast<double>(pc::CurrentMachine().Now()) / pc::NanosecondsPerSecond;
                                         throw;
                                       }
                                     },
                                     {});
    if (exitCode != 0) {
      state.SkipWithError("the capture failed");
      return;
    }
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
  std::filesystem::remove(file);
  state.counters["run_s_per_host_s"] = benchmark::Counter(runSeconds, benchmark::Counter::kIsRate);
}

void CaptureMp4(benchmark::State& state) { CaptureFullRun(state, ".mp4"); }
void CaptureMkv(benchmark::State& state) { CaptureFullRun(state, ".mkv"); }
BENCHMARK(CaptureMp4)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(CaptureMkv)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
