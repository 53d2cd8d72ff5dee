#include "PlayControls.h"

#include <algorithm>
#include <string>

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
  if (fastForward.load(std::memory_order_relaxed) == held) return;
  fastForward.store(held, std::memory_order_relaxed);
  Apply();
}

void PlayControls::StepVolume(int steps) {
  volume = std::clamp(volume + steps * VolumeStep, 0, FullVolume);
  muted = false;
  Apply();
}

void PlayControls::ToggleMute() {
  muted = !muted;
  Apply();
}

void PlayControls::Apply() {
  bool running = !paused && FastForwarding();
  machine.SetPacing(paused ? pc::Pacing::Paused : running ? pc::Pacing::FastForward : pc::Pacing::WallClock);
  audio.Pause(paused);
  audio.SetVolume(muted ? 0 : volume);
  std::string state = paused ? "paused" : running ? "fast-forward" : "";
  std::string sound = muted ? "muted" : volume < FullVolume ? "volume " + std::to_string(volume) + "%" : "";
  display.ShowStateInTitle(state.empty() || sound.empty() ? state + sound : state + ", " + sound);
}

}  // namespace host
