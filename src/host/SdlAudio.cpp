#include "SdlAudio.h"

#include <algorithm>
#include <cstdio>

namespace host {

namespace {
// 512 frames at 49,716 Hz: about 10 ms of latency.
constexpr Uint16 DeviceBufferFrames = 512;
constexpr int SilentChunkFrames = 4096;
}  // namespace

SdlAudio::SdlAudio(pc::Machine& source) : machine(source) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(pc::OplSampleRate);
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = DeviceBufferFrames;
    wanted.callback = &SdlAudio::Fill;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts the chip's rate to the device's.
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  }
  if (device != 0) {
    SDL_PauseAudioDevice(device, 0);
    return;
  }
  std::fprintf(stderr, "nightferry: no audio device (%s); running silent\n", SDL_GetError());
  silentClock = std::thread([this] { RunSilently(); });
}

SdlAudio::~SdlAudio() {
  Stop();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Stop() {
  if (device != 0) {
    SDL_CloseAudioDevice(device);  // waits for a running callback to return
    device = 0;
  }
  {
    std::lock_guard lock(mutex);
    stopping = true;
  }
  wake.notify_all();
  if (silentClock.joinable()) silentClock.join();
}

void SdlAudio::Fill(void* self, Uint8* stream, int bytes) {
  auto* audio = static_cast<SdlAudio*>(self);
  audio->machine.RenderAudio(reinterpret_cast<std::int16_t*>(stream), bytes / 4);
}

// Sleeps until each timer tick is due, then brings the chip up to the present moment.
void SdlAudio::RunSilently() {
  std::int64_t rendered = 0;
  std::unique_lock lock(mutex);
  for (;;) {
    pc::Nanoseconds nextTick = pc::SampleTime(pc::TickSample(machine.TimerTicks() + 1));
    auto untilTick = std::chrono::nanoseconds(std::max<pc::Nanoseconds>(0, nextTick - machine.Now()));
    if (wake.wait_for(lock, untilTick, [this] { return stopping; })) return;
    std::int64_t due = pc::SamplesBefore(machine.Now()) + 1;
    while (rendered < due) {
      int frames = static_cast<int>(std::min<std::int64_t>(due - rendered, SilentChunkFrames));
      machine.RenderAudio(nullptr, frames);
      rendered += frames;
    }
  }
}

}  // namespace host
