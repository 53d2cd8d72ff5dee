/*
 * Each control changes its own state and then calls Apply, which works out pacing, device pause,
 * volume and title afresh from all of the state together.
 */
#include "PlayControls.h"

#include <algorithm>
#include <string>
#include <vector>

namespace host {

namespace {
constexpr int VolumeStep = FullVolume / 10;
}  // namespace

PlayControls::PlayControls(pc::Machine& runMachine, SdlAudio& runAudio, WindowDisplay& windowDisplay, int startVolume)
    : machine(runMachine), audio(runAudio), display(windowDisplay), volume(startVolume) {
  Apply();
}

void PlayControls::TogglePause() {
  paused = !paused;
  Apply();
}

void PlayControls::HoldFastForward(bool held) {
  // A call that repeats the current state, as a held key may cause, skips Apply.
  if (fastForward.load(std::memory_order_relaxed) == held) return;
  fastForward.store(held, std::memory_order_relaxed);
  Apply();
}

void PlayControls::StepVolume(int steps) {
  volume = std::clamp(volume + steps * VolumeStep, 0, FullVolume);
  // The level is kept during a mute, so a step starts from the volume set before it.
  muted = false;
  Apply();
}

void PlayControls::ToggleMute() {
  muted = !muted;
  Apply();
}

void PlayControls::ShowRecording(bool now) {
  if (recording == now) return;
  recording = now;
  Apply();
}

void PlayControls::Apply() {
  // Pause wins over fast-forward. If the pause ends while the key is still held, the run goes on
  // in fast-forward.
  bool running = !paused && FastForwarding();
  machine.SetPacing(paused ? pc::Pacing::Paused : running ? pc::Pacing::FastForward : pc::Pacing::WallClock);
  audio.Pause(paused);
  audio.SetVolume(muted ? 0 : volume);
  std::vector<std::string> states;
  if (recording) states.push_back("recording");
  if (paused) states.push_back("paused");
  if (running) states.push_back("fast-forward");
  if (muted) states.push_back("muted");
  if (!muted && volume < FullVolume) states.push_back("volume " + std::to_string(volume) + "%");
  std::string title;
  for (const std::string& state : states) title += (title.empty() ? "" : ", ") + state;
  display.ShowStateInTitle(title);
}

}  // namespace host
