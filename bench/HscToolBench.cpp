// nightferry-hsc's export and its render at 48,000 Hz beside adplay rendering the same module at
// the same rate with the same emulator core: seconds of music per second of host time, one pass.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "assets/EmbeddedAssets.h"
#include "support/ChildProcess.h"

namespace {

namespace fs = std::filesystem;

const fs::path Tool = fs::path(NIGHTFERRY_BINARY_DIR) / "tools/hsc/nightferry-hsc";
// The song's 21 positions of 64 rows at 3 ticks a row, and the tick that starts it.
constexpr double SongSeconds = (21 * 64 * 3 + 1) * 65'536.0 / 1'193'182.0;

// Runs `program` with `arguments` on the song, written to a temporary folder as `{module}`,
// with `{out}` a file there whose name ends in `extension`; reports the music's seconds per host
// second.
void RunOnTheSong(benchmark::State& state, const fs::path& program, std::vector<std::string> arguments,
                  const std::string& extension) {
  fs::path folder = fs::temp_directory_path() / ("nightferry-tool-bench-" + extension);
  fs::create_directories(folder);
  fs::path module = folder / "song.hsc";
  fs::path out = folder / ("out." + extension);
  std::ofstream(module, std::ios::binary)
      .write(reinterpret_cast<const char*>(assets::SongFile.data()),
             static_cast<std::streamsize>(assets::SongFile.size()));
  for (std::string& argument : arguments) {
    if (argument == "{module}") argument = module.string();
    if (argument == "{out}") argument = out.string();
  }
  double hostSeconds = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    testing_support::ToolRun ran = testing_support::RunTool(program, arguments);
    if (ran.exitCode != 0) {
      state.SkipWithError(("failed: " + program.string() + ": " + ran.errors).c_str());
      break;
    }
    hostSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  fs::remove_all(folder);
  if (hostSeconds > 0)
    state.counters["realtime_factor"] = SongSeconds * static_cast<double>(state.iterations()) / hostSeconds;
}

void ToolExport(benchmark::State& state) {
  RunOnTheSong(state, Tool, {"export", "{module}", "--loops", "1", "--out", "{out}"}, "vgm");
}
BENCHMARK(ToolExport)->Unit(benchmark::kMillisecond)->Iterations(5);

void ToolRender48k(benchmark::State& state) {
  RunOnTheSong(state, Tool, {"render", "{module}", "--loops", "1", "--rate", "48000", "--out", "{out}"}, "wav");
}
BENCHMARK(ToolRender48k)->Unit(benchmark::kMillisecond)->Iterations(1);

// adplay plays one pass of the order list and stops where it repeats.
void AdplayRender48k(benchmark::State& state) {
  RunOnTheSong(
      state, "adplay",
      {"-q", "-e", "nuked", "-O", "disk", "-f", "48000", "--stereo", "--16bit", "-o", "-d", "{out}", "{module}"},
      "wav");
}
BENCHMARK(AdplayRender48k)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
