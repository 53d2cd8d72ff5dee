#pragma once
#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <future>
#include <mutex>
#include <optional>
#include <span>

#include "PlaybackBuffer.h"
#include "Volume.h"

namespace host {

// The sound device of a window run. It plays the samples that the machine renders on its
// timeline; without a device, one line on standard error says that the run goes on silent.
// The device is looked for at the start but opened only at the first sound, beside the program:
// an open device wakes a thread of its own for every buffer it plays, silence or not.
class SdlAudio {
 public:
  // Without a device: one line on standard error says the run goes on silent, or nothing is
  // said, for a caller that has nothing to do without sound and asks HasDevice().
  enum class WithoutDevice { SayRunningSilent, SayNothing };
  explicit SdlAudio(WithoutDevice withoutDevice = WithoutDevice::SayRunningSilent);
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  bool HasDevice() const { return buffer.has_value(); }
  // Whether the device is open: from shortly after the first sound until Stop.
  bool DeviceOpened() const;
  // The machine's next samples, in order, always from one thread (the program's).
  void Play(std::span<const std::int16_t> stereo);
  // Silences the sound at once.
  void Stop();
  // Holds the device, or lets it play on.
  void Pause(bool paused);
  // Any thread: the device's volume from now on, 0 (silent) to FullVolume (Volume.h).
  void SetVolume(int percent) { volume.store(percent, std::memory_order_relaxed); }

 private:
  static void Fill(void* self, Uint8* stream, int bytes);
  SDL_AudioDeviceID OpenDevice();
  void OpenForSound();

  WithoutDevice withoutDevice;
  std::optional<PlaybackBuffer> buffer;  // made when a device was found
  bool soundStarted = false;             // Play's own
  std::atomic<int> volume{FullVolume};
  mutable std::mutex mutex;  // guards what follows
  SDL_AudioDeviceID device = 0;
  bool stopped = false;
  bool paused = false;
  std::future<void> opening;
};

}  // namespace host
