#include "SdlAudio.h"

#include <string>
#include <utility>

#include "AlsaErrors.h"
#include "host/message/ErrorLine.h"
#include "pc/Time.h"

namespace host {

namespace {
// 1,024 frames at 49,716 Hz: about 21 ms of latency, as DOSBox's mixer has by default. Each
// buffer wakes SDL's sound thread, which on a virtual machine costs more than filling it.
constexpr Uint16 DeviceBufferFrames = 1024;

void SayRunningSilent(const std::string& reason) { SayError("no audio device (" + reason + "); running silent"); }
}  // namespace

SdlAudio::SdlAudio(WithoutDevice withoutDeviceSaying) : withoutDevice(withoutDeviceSaying) {
  SilenceAlsaErrors();
  bool initialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (initialised) {
    // Opened once to know that it opens, then closed until there is something to play.
    if (SDL_AudioDeviceID found = OpenDevice(); found != 0) {
      SDL_CloseAudioDevice(found);
      buffer.emplace(DeviceBufferFrames);
      return;
    }
  }
  std::string reason = SDL_GetError();
  // Without a device the subsystem goes at once: some drivers keep a thread looking for one.
  if (initialised) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  SDL_SetError("%s", reason.c_str());  // still the reason for a caller that asks
  if (withoutDevice == WithoutDevice::SayNothing) return;
  SayRunningSilent(reason);
}

SdlAudio::~SdlAudio() {
  Stop();
  if (buffer) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SDL_AudioDeviceID SdlAudio::OpenDevice() {
  SDL_AudioSpec wanted{};
  wanted.freq = static_cast<int>(pc::OplSampleRate);
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 2;
  wanted.samples = DeviceBufferFrames;
  wanted.callback = &SdlAudio::Fill;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  // No changes allowed: SDL converts the chip's rate to the device's.
  return SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
}

bool SdlAudio::DeviceOpened() const {
  std::lock_guard lock(mutex);
  return device != 0;
}

void SdlAudio::Play(std::span<const std::int16_t> stereo) {
  if (!buffer) return;
  // Until the first sound, the buffer keeps nothing.
  if (!buffer->Push(stereo) || soundStarted) return;
  soundStarted = true;
  // Opening may take a while; the program goes on, and the sound gathers its lead meanwhile.
  std::lock_guard lock(mutex);
  if (!stopped) opening = std::async(std::launch::async, [this] { OpenForSound(); });
}

void SdlAudio::OpenForSound() {
  SDL_AudioDeviceID opened = OpenDevice();
  std::lock_guard lock(mutex);
  if (opened == 0) {
    if (withoutDevice == WithoutDevice::SayRunningSilent) {
      SayRunningSilent(SDL_GetError());
    }
    return;
  }
  if (stopped) {
    SDL_CloseAudioDevice(opened);
    return;
  }
  device = opened;
  SDL_PauseAudioDevice(device, paused ? 1 : 0);
}

void SdlAudio::Stop() {
  std::future<void> pending;
  {
    std::lock_guard lock(mutex);
    stopped = true;
    pending = std::move(opening);
  }
  if (pending.valid()) pending.wait();
  SDL_AudioDeviceID open = 0;
  {
    std::lock_guard lock(mutex);
    open = std::exchange(device, 0);
  }
  if (open != 0) SDL_CloseAudioDevice(open);  // waits for a running callback to return
}

void SdlAudio::Pause(bool pause) {
  std::lock_guard lock(mutex);
  paused = pause;
  if (device != 0) SDL_PauseAudioDevice(device, paused ? 1 : 0);
}

void SdlAudio::Fill(void* self, Uint8* stream, int bytes) {
  auto* audio = static_cast<SdlAudio*>(self);
  std::span stereo(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(bytes) / 2);
  audio->buffer->Pull(stereo.data(), bytes / 4);
  ApplyVolume(stereo, audio->volume.load(std::memory_order_relaxed));
}

}  // namespace host
