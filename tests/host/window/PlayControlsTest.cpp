// The window's pause and fast-forward keys, pressed under Xvfb as a person presses them: they
// change how the timeline meets the wall clock and the sound device, never the timeline itself.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstring>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "XvfbFixture.h"
#include "support/ChildProcess.h"
#include "support/Files.h"
#include "support/StateJson.h"
#include "support/WavFile.h"

using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WaitForWindowTitled;
using testing_support::WindowTitle;
using testing_support::XdoTool;

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

class PlayControlsOnXvfb : public OnXvfb<> {
 protected:
  // The options of both runs: the seed, the end, and a state every `step` seconds from `first`
  // to `last`, named with its time in tenths: tag-125.json for 12.5 s.
  std::vector<std::string> Options(const std::string& tag, int firstTenths, int lastTenths, int stepTenths,
                                   int untilSeconds) const {
    std::vector<std::string> options = {"--time-of-day", "21:30:00.00", "--until", std::to_string(untilSeconds)};
    for (int tenths = firstTenths; tenths <= lastTenths; tenths += stepTenths) {
      options.insert(options.end(), {"--at", TimeText(tenths) + ":state=" + StateName(tag, tenths)});
    }
    return options;
  }
  static std::string TimeText(int tenths) { return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10); }
  static std::string StateName(const std::string& tag, int tenths) {
    return tag + "-" + std::to_string(tenths) + ".json";
  }
  std::filesystem::path Path(const std::string& name) const { return folder.Path() / name; }
  bool Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }
  // When a file was last written, on the steady clock of the test.
  Clock::time_point WrittenAt(const std::string& name) const {
    auto age = std::filesystem::file_time_type::clock::now() - std::filesystem::last_write_time(Path(name));
    return Clock::now() - std::chrono::duration_cast<Clock::duration>(age);
  }
  int RunHeadless(std::vector<std::string> options) const {
    options.insert(options.begin(), "--headless");
    return testing_support::RunTool(testing_support::ProgramPath(), options, {.folder = folder.Path()}).exitCode;
  }

  TempFolder folder;
};

double InSeconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

// The 16-bit samples that SDL's disk driver wrote, as the device would have played them.
std::vector<std::int16_t> DeviceSamples(const std::string& bytes, std::size_t end) {
  std::vector<std::int16_t> samples(std::min(end, bytes.size()) / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}

// Paused in the scene for 2.5 s: no state is written, SceneTick stands, the sound device plays
// silence, keys typed meanwhile reach nobody; after it the run goes on as if there had been no
// pause, state for state and sample for sample what a headless run writes.
TEST_F(PlayControlsOnXvfb, AltPauseStopsTheSceneAndItsSoundAndLeavesTheTimelineAlone) {
  std::string device = Path("device.raw").string();
  std::vector<std::string> window = Options("window", 115, 150, 5, 16);
  window.insert(window.end(), {"--audio", "window.wav"});
  testing_support::Child run(
      testing_support::ProgramPath(), window,
      {.folder = folder.Path(), .environment = {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + device}});
  std::string id = WaitForWindowTitled("NiGHT FeRRY");
  Clock::time_point appeared = Clock::now();
  // Well into the scene, which starts at 12.8 s: the machine may start a little after the window
  // shows, and a pause before 13.0 s would hold the half second in which the scene begins.
  std::this_thread::sleep_until(appeared + milliseconds(13'900));
  std::string pausedTitle =
      TitleAfterKeys(id, {"windowfocus", "--sync", id, "key", "ctrl+F7", "alt+Pause"}, milliseconds(400));
  std::uintmax_t soundBefore = std::filesystem::file_size(device);
  int statesBefore = 0;
  for (int tenths = 115; tenths <= 150; tenths += 5) statesBefore += Exists(StateName("window", tenths)) ? 1 : 0;
  XdoTool({"key", "space"});
  std::this_thread::sleep_for(milliseconds(2'100));
  std::uintmax_t soundAfter = std::filesystem::file_size(device);
  int statesAfter = 0;
  for (int tenths = 115; tenths <= 150; tenths += 5) statesAfter += Exists(StateName("window", tenths)) ? 1 : 0;
  std::string goingTitle = TitleAfterKeys(id, {"key", "alt+Pause"}, milliseconds(200));
  testing_support::ToolRun ran = run.Wait();
  ASSERT_EQ(ran.exitCode, 124) << ran.errors;

  EXPECT_EQ(pausedTitle, "NiGHT FeRRY - paused, volume 90%");
  EXPECT_EQ(goingTitle, "NiGHT FeRRY - volume 90%");
  EXPECT_GT(statesBefore, 0);
  EXPECT_LT(statesBefore, 8);
  EXPECT_EQ(statesAfter, statesBefore) << "no state while paused";

  // The device went on taking sound at its pace, and got silence.
  std::string sound = ReadFile(device);
  ASSERT_GE(soundAfter, soundBefore + 49'716 * 4);
  EXPECT_TRUE(std::all_of(sound.begin() + soundBefore, sound.begin() + soundAfter, [](char c) { return c == 0; }));
  EXPECT_FALSE(std::all_of(sound.begin(), sound.begin() + soundBefore, [](char c) { return c == 0; }));

  // SceneTick and the frames shown stood still while the wall clock went on.
  Clock::duration longest{};
  int across = 0;
  for (int tenths = 120; tenths <= 150; tenths += 5) {
    Clock::duration gap = WrittenAt(StateName("window", tenths)) - WrittenAt(StateName("window", tenths - 5));
    if (gap > longest) longest = gap, across = tenths;
  }
  EXPECT_GT(InSeconds(longest), 2.3) << "the half second that held the pause";
  nlohmann::json before = testing_support::ReadState(Path(StateName("window", across - 5)));
  nlohmann::json after = testing_support::ReadState(Path(StateName("window", across)));
  EXPECT_EQ(after["program"]["scene"]["framesPresented"].get<int>() -
                before["program"]["scene"]["framesPresented"].get<int>(),
            35)
      << "half a second of frames over " << InSeconds(longest) << " s";
  EXPECT_NE(after["program"]["scene"]["sceneTick"], before["program"]["scene"]["sceneTick"]);

  std::vector<std::string> headless = Options("headless", 115, 150, 5, 16);
  headless.insert(headless.end(), {"--audio", "headless.wav"});
  ASSERT_EQ(RunHeadless(headless), 124);
  for (int tenths = 115; tenths <= 150; tenths += 5) {
    std::string state = ReadFile(Path(StateName("window", tenths)));
    EXPECT_FALSE(state.empty());
    EXPECT_TRUE(state == ReadFile(Path(StateName("headless", tenths)))) << TimeText(tenths) << " s";
  }
  EXPECT_TRUE(ReadFile(Path("window.wav")) == ReadFile(Path("headless.wav")));
}

// Held for a moment in the loading screen, Alt+F12 runs the timeline many times faster than
// the wall clock; let go, each second of the timeline takes a second again, from wherever it
// got. The states are a headless run's all the same.
TEST_F(PlayControlsOnXvfb, AltF12RunsTheTimelineAheadOfTheWallClockWhileHeld) {
  constexpr int LastSecond = 60;
  testing_support::Child run(testing_support::ProgramPath(), Options("window", 10, LastSecond * 10, 10, LastSecond),
                             {.folder = folder.Path()});
  std::string id = WaitForWindowTitled("NiGHT FeRRY");
  std::this_thread::sleep_for(milliseconds(1'000));
  XdoTool({"windowfocus", "--sync", id, "keydown", "alt+F12"});
  Clock::time_point pressed = Clock::now();
  std::this_thread::sleep_for(milliseconds(100));
  std::string heldTitle = WindowTitle(id);
  std::this_thread::sleep_for(milliseconds(200));
  XdoTool({"keyup", "F12", "keyup", "alt"});
  Clock::time_point released = Clock::now();
  std::this_thread::sleep_for(milliseconds(100));
  std::string releasedTitle = WindowTitle(id);
  int reached = 0;  // the last state written by the release
  while (reached < LastSecond && Exists(StateName("window", (reached + 1) * 10)) &&
         WrittenAt(StateName("window", (reached + 1) * 10)) <= released) {
    ++reached;
  }
  // Five seconds more: the first two may still be the fast-forward's, until the window has read
  // the release; the last three are paced again.
  int waitedFor = std::min(reached + 5, LastSecond);
  Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
  while (!Exists(StateName("window", waitedFor * 10)) && Clock::now() < deadline) {
    std::this_thread::sleep_for(milliseconds(50));
  }
  kill(run.Pid(), SIGTERM);
  testing_support::ToolRun ran = run.Wait();
  EXPECT_EQ(ran.exitCode, 143) << ran.errors;

  EXPECT_EQ(heldTitle, "NiGHT FeRRY - fast-forward");
  EXPECT_EQ(releasedTitle, "NiGHT FeRRY");
  double heldSeconds = InSeconds(released - pressed);
  EXPECT_GE(reached, 12) << "the timeline reached only " << reached << " s in " << heldSeconds << " s held";
  ASSERT_LT(reached + 5, LastSecond) << "the run went too far to see it paced again";
  for (int second = reached + 4; second <= reached + 5; ++second) {
    double gap =
        InSeconds(WrittenAt(StateName("window", second * 10)) - WrittenAt(StateName("window", (second - 1) * 10)));
    EXPECT_GT(gap, 0.8) << second << " s";
    EXPECT_LT(gap, 1.5) << second << " s";
  }

  ASSERT_EQ(RunHeadless(Options("headless", 10, (reached + 5) * 10, 10, reached + 5)), 124);
  for (int second = 1; second <= reached + 5; ++second) {
    std::string state = ReadFile(Path(StateName("window", second * 10)));
    EXPECT_FALSE(state.empty()) << second << " s";
    EXPECT_TRUE(state == ReadFile(Path(StateName("headless", second * 10)))) << second << " s";
  }
}

// The volume is the device's alone: --volume 80 plays every sample at 80 % of what the chip
// made, Ctrl+F6 silences the device, and the WAV keeps the chip's sound all along.
TEST_F(PlayControlsOnXvfb, VolumeAndMuteSetTheDevicesLevelOnly) {
  std::string device = Path("device.raw").string();
  testing_support::Child run(
      testing_support::ProgramPath(),
      {"--time-of-day", "21:30:00.00", "--until", "14", "--volume", "80", "--audio", "window.wav"},
      {.folder = folder.Path(), .environment = {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + device}});
  std::string id = WaitForWindowTitled("NiGHT FeRRY");
  std::string startTitle = WindowTitle(id);
  std::this_thread::sleep_until(Clock::now() + milliseconds(12'300));
  std::string mutedTitle = TitleAfterKeys(id, {"windowfocus", "--sync", id, "key", "ctrl+F6"}, milliseconds(200));
  std::uintmax_t beforeMute = std::filesystem::file_size(device);
  ASSERT_EQ(run.Wait().exitCode, 124);

  EXPECT_EQ(startTitle, "NiGHT FeRRY - volume 80%");
  EXPECT_EQ(mutedTitle, "NiGHT FeRRY - muted");
  testing_support::WavFile wav = testing_support::ReadWav(Path("window.wav"));
  ASSERT_TRUE(wav.read);
  std::string bytes = ReadFile(device);
  std::vector<std::int16_t> played = DeviceSamples(bytes, beforeMute);
  // 40 ms of the music from its first loud sample, at 80 %, somewhere in what the device played.
  auto loud = std::find_if(wav.samples.begin(), wav.samples.end(), [](std::int16_t sample) { return sample > 1000; });
  ASSERT_LT(loud + 4'000, wav.samples.end());
  std::vector<std::int16_t> expected(loud, loud + 4'000);
  for (std::int16_t& sample : expected) sample = static_cast<std::int16_t>(sample * 80 / 100);
  EXPECT_NE(std::search(played.begin(), played.end(), expected.begin(), expected.end()), played.end());
  std::vector<std::int16_t> afterMute = DeviceSamples(bytes.substr(beforeMute), bytes.size());
  EXPECT_GT(afterMute.size(), 2u * 12'429);  // a quarter of a second and more of the device's time
  EXPECT_TRUE(std::all_of(afterMute.begin(), afterMute.end(), [](std::int16_t sample) { return sample == 0; }));
  EXPECT_TRUE(
      std::any_of(wav.samples.end() - 49'716, wav.samples.end(), [](std::int16_t sample) { return sample != 0; }));
}

}  // namespace
