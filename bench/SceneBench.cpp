// What the scene costs the host: one frame's work, and the whole wipe-in. On the emulated
// clock the waits themselves take no host time beyond latching the frame at each refresh,
// which RetraceOnly measures so that it can be told apart from the scene's own work.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "crt/Console.h"
#include "driver/Graphics.h"
#include "driver/MainSequence.h"
#include "pc/Machine.h"
#include "pc/Services.h"
#include "scene/FrameLoop.h"
#include "scene/SceneMemory.h"
#include "scene/SceneSetup.h"
#include "toolkit/VgaHelpers.h"

namespace {

// A machine in the scene's mode with the picture's palette, as the intro leaves it.
std::unique_ptr<pc::Machine> SceneMachine() {
  pc::MachineOptions options;
  options.folder = std::filesystem::temp_directory_path();
  auto machine = std::make_unique<pc::Machine>(options);
  pc::UseMachine(machine.get());
  driver::StartUp();
  driver::EnterSceneMode();
  driver::ApplyScenePalette();
  return machine;
}

// Steps 1 to 12 of a frame: compose, present (with its one retrace wait), the key test.
void SceneFrame(benchmark::State& state) {
  auto machine = SceneMachine();
  scene::SetUpScene();
  for (auto _ : state) {
    scene::RunFrame();
    benchmark::DoNotOptimize(crt::KeyPressed());
  }
  pc::UseMachine(nullptr);
}
BENCHMARK(SceneFrame)->Unit(benchmark::kMicrosecond);

// The retrace wait alone, with its frame latch: the part of SceneFrame that is not the scene's.
void RetraceOnly(benchmark::State& state) {
  auto machine = SceneMachine();
  for (auto _ : state) toolkit::WaitRetrace();
  pc::UseMachine(nullptr);
}
BENCHMARK(RetraceOnly)->Unit(benchmark::kMicrosecond);

// The 149 wipe-in steps of two strips per row, each with its retrace wait.
void WipeIn(benchmark::State& state) {
  auto machine = SceneMachine();
  scene::SetUpScene();
  for (auto _ : state) scene::WipeInPicture();
  pc::UseMachine(nullptr);
}
BENCHMARK(WipeIn)->Unit(benchmark::kMicrosecond);

// The set-up before the wipe-in: scroll, colour 7 out, dots, clears (the picture is restored
// between runs, outside the timing).
void SetUp(benchmark::State& state) {
  auto machine = SceneMachine();
  for (auto _ : state) {
    state.PauseTiming();
    scene::ClearSceneGlobals();
    state.ResumeTiming();
    scene::SetUpScene();
  }
  pc::UseMachine(nullptr);
}
BENCHMARK(SetUp)->Unit(benchmark::kMicrosecond);

}  // namespace
