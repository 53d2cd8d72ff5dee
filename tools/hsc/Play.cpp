#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>

#include "Commands.h"
#include "SongRun.h"
#include "Terminal.h"
#include "host/SdlAudio.h"
#include "hsc/Module.h"
#include "hsc/TimerPlayer.h"

namespace hsc_tool {

namespace {

constexpr int StatusEveryMs = 100;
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
                progress.position + 1, orders, progress.pattern, progress.row, hsc::CurrentView().speed,
                tenths / 600, tenths / 10 % 60, tenths % 10, paused ? "  [paused]" : "");
  return line;
}

// SDL is started for the play and shut down after it.
struct SdlSession {
  SdlSession() { SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1"); }
  ~SdlSession() { SDL_Quit(); }
};

}  // namespace

int Play(ModuleBytes module, const Arguments& arguments) {
  std::int64_t end = EndSample(module, arguments.length, arguments.file);
  StopSignals signals;
  SdlSession session;
  pc::MachineOptions options;
  options.clock = pc::ClockKind::Real;
  pc::Machine machine(options);
  MachineInUse inUse(machine);
  host::SdlAudio audio(machine, host::SdlAudio::NoDevice::Stay);
  if (!audio.Playing()) throw std::runtime_error(std::string("no sound device to play on (") + SDL_GetError() + ")");
  // The device's callback runs the ticks; the first one may come before the start is made.
  audio.Pause(true);
  hsc::Start(module, false, false);
  std::int64_t startSample = machine.Chip().SamplesRendered();
  audio.Pause(false);
  bool statusShown = ::isatty(STDOUT_FILENO);
  int orders = OrderCount(module);
  int exitCode = 0;
  bool paused = false;
  {
    KeyInput keys;
    for (;;) {
      if (signals.Caught() != 0) {
        exitCode = 128 + signals.Caught();
        break;
      }
      std::int64_t samples = machine.Chip().SamplesRendered() - startSample;
      if (samples >= end) {
        std::this_thread::sleep_for(DrainTime);
        break;
      }
      if (statusShown) {
        std::printf("\r%s\033[K", StatusLine(orders, samples, paused).c_str());
        std::fflush(stdout);
      }
      std::optional<char> key = keys.Next(StatusEveryMs);
      if (key == 'q' || key == 'Q' || key == Escape) break;
      if (key == ' ') {
        paused = !paused;
        audio.Pause(paused);
      }
    }
  }
  audio.Stop();
  hsc::Stop();
  if (statusShown) std::printf("\n");
  return exitCode;
}

}  // namespace hsc_tool
