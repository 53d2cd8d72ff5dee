#pragma once
#include <SDL.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "pc/Machine.h"

namespace host {

// The machine's sound on the real clock. The sound device's callback renders the OPL2 and runs
// the timer ticks at their exact sample positions; with no device, a timer thread runs them
// at wall-clock pace, silently, and one line on standard error says so.
class SdlAudio {
 public:
  // Without a device: silent ticks as above, or (NoDevice::Stay) nothing at all, for a caller
  // that has nothing to do without sound and asks Playing().
  enum class NoDevice { RunSilently, Stay };
  explicit SdlAudio(pc::Machine& machine, NoDevice noDevice = NoDevice::RunSilently);
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Silences the sound and stops the ticks at once; the machine is not touched afterwards.
  void Stop();
  bool Playing() const { return device != 0; }
  // Holds the device, and with it the chip and the ticks, or lets it go on.
  void Pause(bool paused);

 private:
  static void Fill(void* self, Uint8* stream, int bytes);
  void RunSilently();

  pc::Machine& machine;
  SDL_AudioDeviceID device = 0;
  std::thread silentClock;
  std::mutex mutex;
  std::condition_variable wake;
  bool stopping = false;
};

}  // namespace host
