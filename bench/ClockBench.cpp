// How the clock costs the host: an emulated run that only waits should race ahead of wall
// time; a real-clock run that sits in a wait should cost next to no CPU.
#include <benchmark/benchmark.h>

#include <ctime>

#include "pc/CurrentMachine.h"
#include "pc/Machine.h"
#include "toolkit/VgaHelpers.h"

namespace {

double ProcessCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Ten minutes of a program polling the keyboard every 10 ms, as a waiting loop does.
void EmulatedWaiting(benchmark::State& state) {
  double emulatedSeconds = 0;
  for (auto _ : state) {
    pc::Machine machine(pc::MachineOptions{});
    pc::CurrentMachineScope inUse(machine);
    for (int i = 0; i < 60'000; ++i) toolkit::WaitMs(10);
    emulatedSeconds += static_cast<double>(machine.Now()) / 1e9;
  }
  state.counters["emulated_s_per_wall_s"] = benchmark::Counter(emulatedSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(EmulatedWaiting)->Unit(benchmark::kMillisecond)->UseRealTime();

// CPU seconds per second of a program that spends about one second on the real clock in `wait`.
void MeasureRealClock(benchmark::State& state, void (*wait)()) {
  double cpu = 0, wall = 0;
  for (auto _ : state) {
    pc::MachineOptions options;
    options.clock = pc::ClockKind::Real;
    pc::Machine machine(options);
    pc::CurrentMachineScope inUse(machine);
    double cpuBefore = ProcessCpuSeconds();
    pc::Nanoseconds start = machine.Now();
    wait();
    cpu += ProcessCpuSeconds() - cpuBefore;
    wall += static_cast<double>(machine.Now() - start) / 1e9;
  }
  state.counters["cpu_s_per_emulated_s"] = cpu / wall;
}

// Inside a single WaitMs, with the refreshes running.
void RealClockWaitMs(benchmark::State& state) {
  MeasureRealClock(state, [] { toolkit::WaitMs(1000); });
}
BENCHMARK(RealClockWaitMs)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Pacing itself by the vertical retrace, as the scene does.
void RealClockWaitRetrace(benchmark::State& state) {
  MeasureRealClock(state, [] {
    for (int frame = 0; frame < 70; ++frame) toolkit::WaitRetrace();
  });
}
BENCHMARK(RealClockWaitRetrace)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
