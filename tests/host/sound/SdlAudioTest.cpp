// The sound device is found at the start but opened only when there is sound to play.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "host/sound/SdlAudio.h"
#include "support/ChildProcess.h"
#include "support/XvfbServer.h"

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

// Whatever the host has, ALSA's own lines never reach standard error: without a sound card
// each program says so in its one line (the window then runs silent), with one it plays.
TEST(SoundLibrary, ItsOwnErrorsAreNotPrinted) {
  testing_support::XvfbServer xvfb;
  struct Case {
    std::filesystem::path tool;
    std::vector<std::string> arguments;
    std::string withoutDevice;  // the program's line without a device
    int otherLines;             // the window's run ends at its time limit, which says so too
  };
  const Case cases[] = {
      {testing_support::ProgramPath(), {"--until", "0.3"}, "nightferry: no audio device (ALSA: ", 1},
      {NIGHTFERRY_BINARY_DIR "/tools/hsc/nightferry-hsc",
       {"play", NIGHTFERRY_SOURCE_DIR "/src/intro/assets/song.hsc", "--seconds", "0.3"},
       "nightferry-hsc: no sound device to play on (ALSA: ",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool.filename().string());
    testing_support::ToolRun ran =
        testing_support::RunTool(c.tool, c.arguments, {.environment = {"SDL_AUDIODRIVER=alsa"}});
    EXPECT_EQ(ran.errors.find("ALSA lib"), std::string::npos) << ran.errors;
    int deviceLines = ran.errors.find(c.withoutDevice) != std::string::npos ? 1 : 0;
    EXPECT_EQ(std::count(ran.errors.begin(), ran.errors.end(), '\n'), deviceLines + c.otherLines) << ran.errors;
  }
}
