// How far ahead of real time the emulated clock runs the intro headless, without sound: an hour
// of the scene, the frames latched and nothing captured.
#include <benchmark/benchmark.h>

#include "driver/MainSequence.h"
#include "host/headless/Headless.h"
#include "pc/CurrentMachine.h"
#include "pc/Machine.h"

namespace {

void HeadlessHour(benchmark::State& state) {
  host::ParsedOptions parsed = host::ParseOptions({"--headless", "--time-of-day", "12:00:00.00", "--until", "3600"});
  double emulatedSeconds = 0;
  for (auto _ : state) {
    int exitCode = host::RunHeadless(parsed.options,
                                     [&emulatedSeconds] {
                                       try {
                                         driver::RunIntro();
                                       } catch (...) {
                                         emulatedSeconds +=
                                             static_cast<double>(pc::CurrentMachine().Now()) / pc::NanosecondsPerSecond;
                                         throw;
                                       }
                                     },
                                     {});
    if (exitCode != 124) {
      state.SkipWithError("the run did not last to its time limit");
      return;
    }
  }
  state.counters["emulated_s_per_wall_s"] = benchmark::Counter(emulatedSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(HeadlessHour)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);

}  // namespace
