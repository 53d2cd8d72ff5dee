// The sound device is found at the start but opened only when there is sound to play.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "host/sound/SdlAudio.h"

namespace {

// SDL's device that plays at the real rate into nothing, for a machine without a sound card.
class DummySoundDevice : public testing::Test {
 protected:
  void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
  void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }
};

// Opening goes on beside the caller; this waits for it, a few seconds at most.
bool OpensSoon(const host::SdlAudio& audio) {
  for (int i = 0; i < 300 && !audio.DeviceOpened(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return audio.DeviceOpened();
}

}  // namespace

TEST_F(DummySoundDevice, OpensAtTheFirstSoundAndClosesAtTheStop) {
  host::SdlAudio audio(host::SdlAudio::WithoutDevice::SayNothing);
  ASSERT_TRUE(audio.HasDevice());
  std::vector<std::int16_t> silence(1420, 0), sound(1420, 0);
  sound[700] = 1;
  for (int i = 0; i < 20; ++i) audio.Play(silence);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(audio.DeviceOpened()) << "opened for silence";
  audio.Play(sound);
  EXPECT_TRUE(OpensSoon(audio));
  audio.Stop();
  EXPECT_FALSE(audio.DeviceOpened());
  audio.Play(sound);
  EXPECT_FALSE(audio.DeviceOpened()) << "opened again after the stop";
}

TEST_F(DummySoundDevice, AStopWhileOpeningLeavesItClosed) {
  host::SdlAudio audio(host::SdlAudio::WithoutDevice::SayNothing);
  ASSERT_TRUE(audio.HasDevice());
  audio.Play(std::vector<std::int16_t>(2, 1));
  audio.Stop();  // waits for an opening under way
  EXPECT_FALSE(audio.DeviceOpened());
}
