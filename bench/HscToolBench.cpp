// nightferry-hsc's export and its render at 48,000 Hz beside adplay rendering the same module at
// the same rate with the same emulator core: seconds of music per second of host time, one pass.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

#include "assets/EmbeddedAssets.h"

namespace {

namespace fs = std::filesystem;

const fs::path Tool = fs::path(NIGHTFERRY_BINARY_DIR) / "tools/hsc/nightferry-hsc";
// The song's 21 positions of 64 rows at 3 ticks a row, and the tick that starts it.
constexpr double SongSeconds = (21 * 64 * 3 + 1) * 65'536.0 / 1'193'182.0;

// Runs `command` on the song, written to a temporary folder as `{module}`, with `{out}` a file
// there whose name ends in `extension`; reports the music's seconds per host second.
void RunOnTheSong(benchmark::State& state, const std::string& command, const std::string& extension) {
  fs::path folder = fs::temp_directory_path() / ("nightferry-tool-bench-" + extension);
  fs::create_directories(folder);
  fs::path module = folder / "song.hsc";
  fs::path out = folder / ("out." + extension);
  std::ofstream(module, std::ios::binary)
      .write(reinterpret_cast<const char*>(assets::SongFile.data()), static_cast<std::streamsize>(assets::SongFile.size()));
  std::string line = command;
  for (auto [mark, path] : {std::pair{std::string("{module}"), module}, std::pair{std::string("{out}"), out}}) {
    line.replace(line.find(mark), mark.size(), "'" + path.string() + "'");
  }
  line += " >/dev/null 2>&1";
  double hostSeconds = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    if (std::system(line.c_str()) != 0) {
      state.SkipWithError(("failed: " + command).c_str());
      break;
    }
    hostSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  fs::remove_all(folder);
  if (hostSeconds > 0) state.counters["realtime_factor"] = SongSeconds * static_cast<double>(state.iterations()) / hostSeconds;
}

void ToolExport(benchmark::State& state) {
  RunOnTheSong(state, "'" + Tool.string() + "' export {module} --loops 1 --out {out}", "vgm");
}
BENCHMARK(ToolExport)->Unit(benchmark::kMillisecond)->Iterations(5);

void ToolRender48k(benchmark::State& state) {
  RunOnTheSong(state, "'" + Tool.string() + "' render {module} --loops 1 --rate 48000 --out {out}", "wav");
}
BENCHMARK(ToolRender48k)->Unit(benchmark::kMillisecond)->Iterations(1);

// adplay plays one pass of the order list and stops where it repeats.
void AdplayRender48k(benchmark::State& state) {
  RunOnTheSong(state, "adplay -q -e nuked -O disk -f 48000 --stereo --16bit -o -d {out} {module}", "wav");
}
BENCHMARK(AdplayRender48k)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
