#include "SdlAudio.h"

#include <string>

#include "ErrorLine.h"
#include "pc/Time.h"

namespace host {

namespace {
// 512 frames at 49,716 Hz: about 10 ms of latency.
constexpr Uint16 DeviceBufferFrames = 512;
}  // namespace

SdlAudio::SdlAudio(WithoutDevice withoutDevice) {
  SDL_AudioSpec obtained{};
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(pc::OplSampleRate);
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = DeviceBufferFrames;
    wanted.callback = &SdlAudio::Fill;
    wanted.userdata = this;
    // No changes allowed: SDL converts the chip's rate to the device's.
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  }
  if (device != 0) {
    buffer.emplace(obtained.samples);
    SDL_PauseAudioDevice(device, 0);
    return;
  }
  if (withoutDevice == WithoutDevice::SayNothing) return;
  SayError(std::string("no audio device (") + SDL_GetError() + "); running silent");
}

SdlAudio::~SdlAudio() {
  Stop();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Stop() {
  if (device == 0) return;
  SDL_CloseAudioDevice(device);  // waits for a running callback to return
  device = 0;
}

void SdlAudio::Pause(bool paused) {
  if (device != 0) SDL_PauseAudioDevice(device, paused ? 1 : 0);
}

void SdlAudio::Fill(void* self, Uint8* stream, int bytes) {
  static_cast<SdlAudio*>(self)->buffer->Pull(reinterpret_cast<std::int16_t*>(stream), bytes / 4);
}

}  // namespace host
