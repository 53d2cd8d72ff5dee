// What the window's software path costs for each frame of the scene: the painter finding the
// changed tiles of one latched frame and painting them into a 960 x 720 window surface (the
// window's size on a 1280 x 1024 screen), a second of the scene's frames in turn. No display.
// Prints how many parts a paint sends to the display and how many of the window's pixels they hold.
#include <benchmark/benchmark.h>
#include <SDL.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "driver/Graphics.h"
#include "driver/MainSequence.h"
#include "host/window/SurfacePainter.h"
#include "pc/CurrentMachine.h"
#include "pc/Machine.h"
#include "scene/FrameLoop.h"
#include "scene/SceneSetup.h"

namespace {

constexpr int SceneFrames = 70;  // a second at the VGA's refresh rate

// The scene's frames as the machine latched them, after the picture's wipe-in.
std::vector<pc::Frame> LatchedSceneFrames() {
  pc::MachineOptions options;
  options.folder = std::filesystem::temp_directory_path();
  pc::Machine machine(options);
  pc::CurrentMachineScope inUse(machine);
  driver::StartUp();
  driver::EnterSceneMode();
  driver::ApplyScenePalette();
  scene::SetUpScene();
  scene::WipeInPicture();
  std::vector<pc::Frame> frames;
  machine.SetFrameSink([&frames](const pc::Frame& frame, bool changed) {
    if (changed) frames.push_back(frame);  // as the window is given them
  });
  while (frames.size() < SceneFrames) scene::RunFrame();
  machine.SetFrameSink({});
  return frames;
}

struct FormatFree {
  void operator()(SDL_PixelFormat* format) const { SDL_FreeFormat(format); }
};

void PaintSceneFrame(benchmark::State& state) {
  std::vector<pc::Frame> frames = LatchedSceneFrames();
  std::unique_ptr<SDL_PixelFormat, FormatFree> format(SDL_AllocFormat(SDL_PIXELFORMAT_RGB888));
  host::Size size{960, 720};
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size.width) * size.height);
  host::Canvas canvas{pixels.data(), size.width * 4, size, format.get()};
  host::SurfacePainter painter;
  painter.Paint(frames.back(), canvas);
  std::size_t next = 0;
  double parts = 0, pixelsPainted = 0;
  for (auto _ : state) {
    const std::vector<host::Rect>& painted = painter.Paint(frames[next], canvas);
    parts += static_cast<double>(painted.size());
    for (const host::Rect& part : painted) pixelsPainted += static_cast<double>(part.width) * part.height;
    next = (next + 1) % frames.size();
  }
  double paints = static_cast<double>(state.iterations());
  state.counters["parts_per_frame"] = parts / paints;
  state.counters["painted_kpixels_per_frame"] = pixelsPainted / paints / 1000;
}
BENCHMARK(PaintSceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
