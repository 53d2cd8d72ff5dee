// The music's cost: the player's timer ticks alone, and the whole sound (player and emulated
// chip) against real time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "assets/EmbeddedAssets.h"
#include "hsc/Player.h"
#include "hsc/TimerPlayer.h"
#include "pc/CurrentMachine.h"
#include "pc/Machine.h"
#include "pc/Services.h"
#include "support/ChildProcess.h"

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
  state.counters["ticks_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(PlayerTicks);

// Seconds of music per second of host time: the player on the timer tick of an emulated PC,
// with every chip sample rendered.
void SongRealTimeFactor(benchmark::State& state) {
  pc::Machine machine(pc::MachineOptions{});
  pc::CurrentMachineScope inUse(machine);
  std::int64_t samples = 0;
  machine.SetAudioSink(
      [&samples](std::span<const std::int16_t> stereo) { samples += static_cast<std::int64_t>(stereo.size() / 2); });
  hsc::Start(assets::SongFile, {.polled = false, .chain = false});
  for (auto _ : state) machine.WaitFor(pc::NanosecondsPerSecond);
  hsc::Stop();
  state.counters["realtime_factor"] =
      benchmark::Counter(static_cast<double>(samples) / pc::OplSampleRate, benchmark::Counter::kIsRate);
}
BENCHMARK(SongRealTimeFactor)->Unit(benchmark::kMillisecond);

// The same song rendered to a file by Debian's adplay with the same emulator core (its "nuked" one),
// for comparison: seconds of music per second of host time for one pass of the order list.
void AdplayRealTimeFactor(benchmark::State& state) {
  namespace fs = std::filesystem;
  fs::path folder = fs::temp_directory_path() / "nightferry-adplay-bench";
  fs::create_directories(folder);
  fs::path module = folder / "song.hsc";
  fs::path wav = folder / "song.wav";
  std::ofstream(module, std::ios::binary)
      .write(reinterpret_cast<const char*>(assets::SongFile.data()),
             static_cast<std::streamsize>(assets::SongFile.size()));
  const std::vector<std::string> arguments = {
      "-q",       "-e",      "nuked", "-O", "disk", "-f",  std::to_string(pc::OplSampleRate),
      "--stereo", "--16bit", "-o",    "-d", wav,    module};
  double musicSeconds = 0, hostSeconds = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    if (testing_support::RunTool("adplay", arguments).exitCode != 0) {
      state.SkipWithError("adplay is not installed (Debian package adplay)");
      break;
    }
    hostSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    musicSeconds += static_cast<double>(fs::file_size(wav) - 44) / (4.0 * pc::OplSampleRate);
  }
  fs::remove_all(folder);
  if (hostSeconds > 0) state.counters["realtime_factor"] = musicSeconds / hostSeconds;
}
BENCHMARK(AdplayRealTimeFactor)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
