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
  explicit SdlAudio(pc::Machine& source);
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Silences the sound and stops the ticks at once; the machine is not touched afterwards.
  void Stop();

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
