// The window's whole process beside DOSBox's window, both under one private Xvfb at the same
// time: CPU of one core while the intro shows its loading screen (text) and its scene, DOSBox's
// over the same seconds as the scene, so that a busy host weighs on both alike, the scene's as a
// share of DOSBox's (scene_per_dosbox), how often each process's threads went to sleep a second
// in the scene (their wake-ups, which cost a virtual machine dearly), and the memory each keeps. DOSBox runs a .COM
// (assembled here with nasm from bench/dosbox/) that waits for each retrace and fills the whole 320 x 200 screen every
// frame, drawn to its window surface at 3 x. Needs Xvfb; without dosbox or nasm only the intro is measured. E.g.
//   build/bench/nightferry_bench --benchmark_filter=BesideDosbox
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "host/window/Window.h"
#include "support/ChildProcess.h"
#include "support/Files.h"
#include "support/XvfbServer.h"
#include "toolkit/VgaHelpers.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

// The loading screen is on from the start for about 10.7 s, the scene after its 2.1 s wipe-in
// until a key: 16 s of it, so that a clock tick (10 ms) of CPU is less than 0.1 % of a core.
constexpr double TextFrom = 1.5, TextTo = 8.5;
constexpr double SceneFrom = 14.0, SceneTo = 30.0;

using testing_support::OnPath;

// A child process measured from outside while it runs, stopped and reaped when this goes.
class MeasuredChild {
 public:
  explicit MeasuredChild(const std::vector<std::string>& command)
      : child(command.front(), {command.begin() + 1, command.end()}), start(std::chrono::steady_clock::now()) {}

  void SleepUntil(double secondsSinceStart) const {
    std::this_thread::sleep_until(start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                              std::chrono::duration<double>(secondsSinceStart)));
  }
  // User and system time so far, in seconds.
  double CpuSeconds() const {
    std::string text = testing_support::ReadFile("/proc/" + std::to_string(child.Pid()) + "/stat");
    std::istringstream fields(text.substr(text.rfind(')') + 2));  // after the name, which may hold spaces
    std::string field;
    double user = 0, system = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
      if (i == 14) user = std::stod(field);
      if (i == 15) system = std::stod(field);
    }
    return (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
  }
  // How many times its threads have gone to sleep of their own accord so far, all together.
  double Sleeps() const {
    double sleeps = 0;
    std::error_code gone;
    for (const fs::directory_entry& thread :
         fs::directory_iterator("/proc/" + std::to_string(child.Pid()) + "/task", gone)) {
      std::ifstream file(thread.path() / "status");
      for (std::string line; std::getline(file, line);) {
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) sleeps += std::stod(line.substr(24));
      }
    }
    return sleeps;
  }
  // The most memory it has held, in MB.
  double PeakRssMb() const {
    std::ifstream file("/proc/" + std::to_string(child.Pid()) + "/status");
    for (std::string line; std::getline(file, line);) {
      if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
  }

 private:
  testing_support::Child child;
  std::chrono::steady_clock::time_point start;
};

// What a child did between two instants: its share of one core in per cent, and its threads'
// sleeps (and so wake-ups) a second.
struct Activity {
  double cpuPercent = 0;
  double wakeUpsPerSecond = 0;
};

// Each child's activity between two instants after the first one's start, measured over the same
// instants.
std::vector<Activity> ActivityOf(const std::vector<const MeasuredChild*>& children, double from, double to) {
  children.front()->SleepUntil(from);
  std::vector<double> cpuBefore, sleepsBefore;
  for (const MeasuredChild* child : children) {
    cpuBefore.push_back(child->CpuSeconds());
    sleepsBefore.push_back(child->Sleeps());
  }
  children.front()->SleepUntil(to);
  std::vector<Activity> activity;
  for (std::size_t i = 0; i < children.size(); ++i) {
    activity.push_back({(children[i]->CpuSeconds() - cpuBefore[i]) / (to - from) * 100.0,
                        (children[i]->Sleeps() - sleepsBefore[i]) / (to - from)});
  }
  return activity;
}

// A folder with the assembled .COM and a configuration for DOSBox that starts it.
class DosboxSetUp {
 public:
  DosboxSetUp() : folder(fs::temp_directory_path() / ("nightferry-dosbox-" + std::to_string(getpid()))) {
    fs::create_directories(folder);
    std::string source = std::string(NIGHTFERRY_SOURCE_DIR) + "/bench/dosbox/retrace-fill.asm";
    testing_support::ToolRun assembled =
        testing_support::RunTool("nasm", {"-f", "bin", "-o", folder / "FILL.COM", source});
    if (assembled.exitCode != 0) throw std::runtime_error("nasm failed on " + source + ": " + assembled.errors);
    std::ofstream config(folder / "dosbox.conf");
    config << "[sdl]\nfullscreen=false\noutput=surface\nwindowresolution=original\n"
           << "[render]\nframeskip=0\naspect=true\nscaler=normal3x forced\n"
           << "[mixer]\nnosound=true\n[sblaster]\nsbtype=none\noplmode=none\n[gus]\ngus=false\n"
           << "[speaker]\npcspeaker=false\ntandy=off\ndisney=false\n[midi]\nmpu401=none\n"
           << "[autoexec]\nmount c \"" << folder.string() << "\"\nc:\nFILL.COM\n";
  }
  ~DosboxSetUp() {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  std::string Config() const { return (folder / "dosbox.conf").string(); }

 private:
  fs::path folder;
};

// A private X server for the run, or none when it cannot start, the benchmark skipped.
std::unique_ptr<testing_support::XvfbServer> StartXvfb(benchmark::State& state) {
  try {
    return std::make_unique<testing_support::XvfbServer>();
  } catch (const std::runtime_error& error) {
    state.SkipWithError(error.what());
    return nullptr;
  }
}

// Argument 0: the window as it chooses its drawing (auto); 1: drawn by SDL's renderer (gpu).
void WindowBesideDosbox(benchmark::State& state) {
  if (!OnPath("Xvfb")) {
    state.SkipWithError("Xvfb is missing (the xvfb package)");
    return;
  }
  std::string renderer = state.range(0) == 0 ? "auto" : "gpu";
  bool withDosbox = OnPath("dosbox") && OnPath("nasm");
  if (!withDosbox) state.SetLabel("dosbox or nasm missing: the intro alone");
  std::unique_ptr<testing_support::XvfbServer> xvfb = StartXvfb(state);
  if (!xvfb) return;
  for (auto _ : state) {
    std::unique_ptr<DosboxSetUp> setUp;
    try {
      if (withDosbox) setUp = std::make_unique<DosboxSetUp>();
    } catch (const std::runtime_error& error) {
      state.SkipWithError(error.what());
      return;
    }
    // At DOSBox's size: 3 x 320 x 240.
    MeasuredChild intro(
        {testing_support::ProgramPath(), "--time-of-day", "21:30:00.00", "--renderer", renderer, "--scale", "3"});
    std::unique_ptr<MeasuredChild> dosbox;
    if (setUp) dosbox = std::make_unique<MeasuredChild>(std::vector<std::string>{"dosbox", "-conf", setUp->Config()});
    state.counters["text_cpu_pct"] = ActivityOf({&intro}, TextFrom, TextTo)[0].cpuPercent;
    std::vector<const MeasuredChild*> inScene{&intro};
    if (dosbox) inScene.push_back(dosbox.get());
    std::vector<Activity> scene = ActivityOf(inScene, SceneFrom, SceneTo);
    state.counters["scene_cpu_pct"] = scene[0].cpuPercent;
    state.counters["scene_wakeups_per_s"] = scene[0].wakeUpsPerSecond;
    state.counters["rss_mb"] = intro.PeakRssMb();
    if (!dosbox) continue;
    state.counters["dosbox_cpu_pct"] = scene[1].cpuPercent;
    state.counters["dosbox_wakeups_per_s"] = scene[1].wakeUpsPerSecond;
    if (scene[1].cpuPercent > 0) state.counters["scene_per_dosbox"] = scene[0].cpuPercent / scene[1].cpuPercent;
    state.counters["dosbox_rss_mb"] = dosbox->PeakRssMb();
  }
}
BENCHMARK(WindowBesideDosbox)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

// From the window's start to its first frame on screen, in this process: SDL's start, the
// window, the choice of drawing and the first picture.
void WindowStartToFirstFrame(benchmark::State& state) {
  std::unique_ptr<testing_support::XvfbServer> xvfb = StartXvfb(state);
  if (!xvfb) return;
  double totalMs = 0;
  for (auto _ : state) {
    host::WindowReport report;
    host::HostOptions options;
    options.scale = 3;
    auto start = std::chrono::steady_clock::now();
    host::RunWindow(
        options, [] { toolkit::WaitMs(50); }, {}, &report);
    double ms = std::chrono::duration<double, std::milli>(report.firstFrameShown - start).count();
    state.SetIterationTime(ms / 1000);
    totalMs += ms;
  }
  state.counters["first_frame_ms"] = totalMs / static_cast<double>(state.iterations());
}
BENCHMARK(WindowStartToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
