#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>

#include "Commands.h"
#include "SongRun.h"
#include "Terminal.h"
#include "host/run/ExitCodes.h"
#include "host/run/StopSignals.h"
#include "host/sound/SdlAudio.h"
#include "host/sound/SdlSession.h"
#include "hsc/Module.h"
#include "hsc/TimerPlayer.h"

namespace hsc_tool {

namespace {

// The loop wakes this often to show the status and to render the next stretch of the song.
constexpr int StepMs = 20;
// How far the song is rendered ahead of the wall clock: more than a step, within what the
// playback buffer holds.
constexpr pc::Nanoseconds LeadNs = 60'000'000;
constexpr char Escape = 27;
// The device's last buffers are still sounding when the chip has reached the end.
constexpr auto DrainTime = std::chrono::milliseconds(100);

// Positions from the first up to the order list's first end mark or jump.
int OrderCount(ModuleBytes bytes) {
  hsc::Module module(bytes);
  int count = 0;
  while (count < hsc::OrderLength && module.OrderEntry(count) < hsc::FirstJump &&
         module.HoldsPattern(module.OrderEntry(count))) {
    ++count;
  }
  return count;
}

std::string StatusLine(int orders, std::int64_t samples, bool paused) {
  hsc::SongProgress progress = hsc::CurrentProgress();
  long tenths = static_cast<long>(samples * 10 / pc::OplSampleRate);
  char line[160];
  std::snprintf(line, sizeof line, "order %2d/%d  pattern %2d  row %2d  speed %2d  %ld:%02ld.%ld%s",
                progress.position + 1, orders, progress.pattern, progress.row, hsc::CurrentView().speed, tenths / 600,
                tenths / 10 % 60, tenths % 10, paused ? "  [paused]" : "");
  return line;
}

}  // namespace

int Play(ModuleBytes module, const Arguments& arguments) {
  std::int64_t end = EndSample(module, arguments.length, arguments.file);
  // The loop below looks for a signal at every step; Ctrl+\ and a hang-up stop it as Ctrl+C does.
  host::StopSignals signals([](int) {});
  host::SdlSession session;
  host::SdlAudio audio(host::SdlAudio::WithoutDevice::SayNothing);
  if (!audio.HasDevice()) throw std::runtime_error(std::string("no sound device to play on (") + SDL_GetError() + ")");
  // The song runs on the emulated clock, paced here to the wall clock a little ahead of the
  // device, and simply not advanced while paused.
  pc::Machine machine(pc::MachineOptions{});
  pc::CurrentMachineScope inUse(machine);
  machine.SetAudioSink([&audio](std::span<const std::int16_t> stereo) { audio.Play(stereo); });
  hsc::Start(module, {.polled = false, .chain = false});
  const std::int64_t startSample = machine.Chip().SamplesRendered();
  const pc::Nanoseconds endTime = pc::SampleTime(startSample + end);
  auto anchorWall = std::chrono::steady_clock::now();
  pc::Nanoseconds anchorTime = machine.Now();
  bool statusShown = ::isatty(STDOUT_FILENO);
  int orders = OrderCount(module);
  int exitCode = 0;
  bool paused = false;
  {
    KeyInput keys;
    for (;;) {
      if (signals.Caught() != 0) {
        exitCode = host::StopExitCode(signals.Caught());
        break;
      }
      std::int64_t samples = machine.Chip().SamplesRendered() - startSample;
      if (machine.Now() >= endTime) {
        std::this_thread::sleep_for(DrainTime);
        break;
      }
      if (statusShown) {
        std::printf("\r%s\033[K", StatusLine(orders, samples, paused).c_str());
        std::fflush(stdout);
      }
      std::optional<char> key = keys.Next(StepMs);
      if (keys.HungUp()) {
        exitCode = host::StopExitCode(SIGHUP);
        break;
      }
      if (key == 'q' || key == 'Q' || key == Escape) break;
      if (key == ' ') {
        paused = !paused;
        audio.Pause(paused);
        anchorWall = std::chrono::steady_clock::now();
        anchorTime = machine.Now();
      }
      if (!paused) {
        auto elapsed =
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - anchorWall);
        machine.WaitUntil(std::min(endTime, anchorTime + elapsed.count() + LeadNs));
      }
    }
  }
  audio.Stop();
  hsc::Stop();
  if (statusShown) std::printf("\n");
  return exitCode;
}

}  // namespace hsc_tool
