#pragma once
#include <atomic>

#include "WindowDisplay.h"
#include "host/sound/SdlAudio.h"
#include "pc/Machine.h"

namespace host {

// What the window's own keys do to the run as it plays: pause, fast-forward, the volume and
// mute, each said in the window's title, with a video being written. None of it touches the timeline, so captures and
// the record are those of the run without them. Main thread, but for FastForwarding.
class PlayControls {
 public:
  PlayControls(pc::Machine& machine, SdlAudio& audio, WindowDisplay& display, int volume);

  // Paused, no refresh comes and the device holds its sound.
  void TogglePause();
  bool Paused() const { return paused; }
  // From the key's press to its release the timeline runs as fast as the host allows; a window
  // that loses the keyboard may never hear of the release, and ends it then too.
  void HoldFastForward(bool held);
  // Any thread: the sound of a fast-forward skips the device.
  bool FastForwarding() const { return fastForward.load(std::memory_order_relaxed); }
  // Up or down by steps of a tenth of the full level; either ends a mute.
  void StepVolume(int steps);
  void ToggleMute();
  // Whether a video of the session is being written, for the title.
  void ShowRecording(bool recording);

 private:
  void Apply();

  pc::Machine& machine;
  SdlAudio& audio;
  WindowDisplay& display;
  bool paused = false;
  std::atomic<bool> fastForward{false};
  int volume;
  bool muted = false;
  bool recording = false;
};

}  // namespace host
