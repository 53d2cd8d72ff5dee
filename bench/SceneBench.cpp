// What the scene costs the host: one frame's work, and the whole wipe-in. On the emulated
// clock the waits themselves take no host time beyond latching the frame at each refresh,
// which RetraceOnly measures so that it can be told apart from the scene's own work.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>

#include "crt/Console.h"
#include "driver/Graphics.h"
#include "driver/MainSequence.h"
#include "pc/CurrentMachine.h"
#include "pc/Machine.h"
#include "scene/FrameLoop.h"
#include "scene/SceneMemory.h"
#include "scene/SceneSetup.h"
#include "toolkit/VgaHelpers.h"

namespace {

pc::MachineOptions InTempFolder() {
  pc::MachineOptions options;
  options.folder = std::filesystem::temp_directory_path();
  return options;
}

// A machine in the scene's mode with the picture's palette, as the intro leaves it, current
// while it lives.
struct SceneMachine {
  SceneMachine() {
    driver::StartUp();
    driver::EnterSceneMode();
    driver::ApplyScenePalette();
  }
  pc::Machine machine{InTempFolder()};
  pc::CurrentMachineScope inUse{machine};
};

// A whole frame: compose, present (with its one retrace wait), bound the blue, test for a key.
void SceneFrame(benchmark::State& state) {
  SceneMachine machine;
  scene::SetUpScene();
  for (auto _ : state) {
    scene::RunFrame();
    benchmark::DoNotOptimize(crt::KeyPressed());
  }
}
BENCHMARK(SceneFrame)->Unit(benchmark::kMicrosecond);

// The retrace wait alone, with its frame latch: the part of SceneFrame that is not the scene's.
void RetraceOnly(benchmark::State& state) {
  SceneMachine machine;
  for (auto _ : state) toolkit::WaitRetrace();
}
BENCHMARK(RetraceOnly)->Unit(benchmark::kMicrosecond);

// The 149 wipe-in steps of two strips per row, each with its retrace wait.
void WipeIn(benchmark::State& state) {
  SceneMachine machine;
  scene::SetUpScene();
  for (auto _ : state) scene::WipeInPicture();
}
BENCHMARK(WipeIn)->Unit(benchmark::kMicrosecond);

// The set-up before the wipe-in: scroll, colour 7 out, dots, clears (the picture is restored
// between runs, outside the timing).
void SetUp(benchmark::State& state) {
  SceneMachine machine;
  for (auto _ : state) {
    state.PauseTiming();
    scene::ClearSceneGlobals();
    state.ResumeTiming();
    scene::SetUpScene();
  }
}
BENCHMARK(SetUp)->Unit(benchmark::kMicrosecond);

}  // namespace
