// --opl on both front ends: the run's register log, readable by libadplug.
#include <gtest/gtest.h>

#include <cstdlib>

#include "OplLogReader.h"
#include "assets/EmbeddedAssets.h"
#include "host/headless/Headless.h"
#include "host/window/Window.h"
#include "hsc/TimerPlayer.h"
#include "support/GoodOptions.h"
#include "support/TestMachine.h"
#include "support/XvfbServer.h"

namespace {

// Three seconds of the song, then the stop that silences the chip.
void PlayBriefly() {
  hsc::Start(assets::SongFile, {.polled = false, .chain = false});
  pc::CurrentMachine().WaitFor(3 * pc::NanosecondsPerSecond);
  hsc::Stop();
  // The 5 becomes the run's exit code, and both tests check that logging does not change it.
  pc::Terminate(5);
}

// `unitsPerSecond` must be the rate of the file's own format, because the replay's times are in
// its units: a .vgm of three seconds ends near 132,300, and 132,300 / 44,100 = 3.0.
void ExpectTheSongsLog(const std::filesystem::path& file, double unitsPerSecond) {
  music_test::ReplayedLog replayed = music_test::ReplayWithAdplug(file);
  ASSERT_TRUE(replayed.loaded) << file;
  // The checks below index the first and the last two writes, so a short log has to end the helper
  // here.
  ASSERT_GT(replayed.writes.size(), 200u);
  EXPECT_EQ(replayed.writes[0].reg, 0x01) << "the player's first write: waveform select";
  EXPECT_EQ(replayed.writes[0].value, 0x20);
  EXPECT_NEAR(replayed.length / unitsPerSecond, 3.0, 0.5);  // the window's sound device keeps the real pace loosely
  // The stop makes its writes with no wait between them, so the last two must carry the same time.
  EXPECT_EQ(replayed.writes.back().time, replayed.writes[replayed.writes.size() - 2].time)
      << "the stop's writes end it";
}

TEST(OplCapture, HeadlessRunWritesTheLogAndKeepsTheExitCode) {
  testing_support::TempFolder folder;
  std::filesystem::path file = folder.Path() / "run.vgm";
  int exitCode =
      host::RunHeadless(testing_support::GoodOptions({"--headless", "--opl", file.string()}), PlayBriefly, {});
  EXPECT_EQ(exitCode, 5);
  ExpectTheSongsLog(file, 44'100);
}

TEST(OplCapture, WindowRunWritesTheLog) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  testing_support::TempFolder folder;
  std::filesystem::path file = folder.Path() / "run.dro";
  {
    testing_support::XvfbServer xvfb;
    EXPECT_EQ(host::RunWindow(testing_support::GoodOptions({"--opl", file.string()}), PlayBriefly, {}), 5);
  }
  // The environment belongs to the whole process, so a later test would inherit the dummy driver.
  unsetenv("SDL_AUDIODRIVER");
  ExpectTheSongsLog(file, 1'000);
}

// A bare "vgm" is a name without an extension, so it is refused just as "run" is.
TEST(OplCapture, OnlyVgmAndDroAreTaken) {
  for (const char* name : {"run.wav", "run", "vgm"}) {
    host::ParsedOptions parsed = host::ParseOptions({"--headless", "--opl", name});
    EXPECT_EQ(parsed.error, "nightferry: bad option --opl " + std::string(name) +
                                ": expected FILE.vgm or FILE.dro, or vgm:- or dro:- for standard output");
  }
  EXPECT_NE(host::ParseOptions({"--opl"}).error, "");
}

}  // namespace
