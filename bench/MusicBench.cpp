// The music's cost: the player's timer ticks alone, and the whole sound (player and emulated
// chip) against real time.
#include <benchmark/benchmark.h>

#include <span>

#include "hsc/Player.h"
#include "hsc/TimerPlayer.h"
#include "pc/Machine.h"
#include "pc/Services.h"

namespace assets {
extern const std::span<const std::uint8_t> SongFile;
}

namespace {

class DiscardingChip final : public hsc::ChipBus {
 public:
  void Write(std::uint8_t reg, std::uint8_t value) override { benchmark::DoNotOptimize(reg + value); }
  void Reset() override {}
};

// Ticks per second of the song engine on its own, over the whole song and its repeats.
void PlayerTicks(benchmark::State& state) {
  DiscardingChip chip;
  hsc::Player player;
  player.Start(assets::SongFile, chip);
  for (auto _ : state) player.Tick(chip);
  state.SetItemsProcessed(state.iterations());
  state.counters["ticks_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(PlayerTicks);

// Seconds of music per second of host time: the player on the timer tick of an emulated PC,
// with every chip sample rendered.
void SongRealTimeFactor(benchmark::State& state) {
  pc::Machine machine(pc::MachineOptions{});
  pc::UseMachine(&machine);
  std::int64_t samples = 0;
  machine.SetAudioSink([&samples](std::span<const std::int16_t> stereo) { samples += static_cast<std::int64_t>(stereo.size() / 2); });
  hsc::Start(assets::SongFile, false, false);
  for (auto _ : state) machine.WaitFor(pc::NanosecondsPerSecond);
  hsc::Stop();
  pc::UseMachine(nullptr);
  state.counters["realtime_factor"] =
      benchmark::Counter(static_cast<double>(samples) / pc::OplSampleRate, benchmark::Counter::kIsRate);
}
BENCHMARK(SongRealTimeFactor)->Unit(benchmark::kMillisecond);

}  // namespace
