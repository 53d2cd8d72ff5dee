#pragma once
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <span>

#include "PlaybackBuffer.h"

namespace host {

// The sound device of a window run. It plays the samples that the machine renders on its
// timeline; without a device, one line on standard error says that the run goes on silent.
class SdlAudio {
 public:
  // Without a device: one line on standard error says the run goes on silent, or nothing is
  // said, for a caller that has nothing to do without sound and asks HasDevice().
  enum class WithoutDevice { SayRunningSilent, SayNothing };
  explicit SdlAudio(WithoutDevice withoutDevice = WithoutDevice::SayRunningSilent);
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  bool HasDevice() const { return device != 0; }
  // Any thread: the machine's next samples, in order.
  void Play(std::span<const std::int16_t> stereo) {
    if (buffer) buffer->Push(stereo);
  }
  // Silences the sound at once.
  void Stop();
  // Holds the device, or lets it play on.
  void Pause(bool paused);

 private:
  static void Fill(void* self, Uint8* stream, int bytes);

  SDL_AudioDeviceID device = 0;
  std::optional<PlaybackBuffer> buffer;  // made to fit the device that was opened
};

}  // namespace host
