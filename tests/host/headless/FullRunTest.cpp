#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "driver/MainSequence.h"
#include "host/headless/Headless.h"
#include "support/GoodOptions.h"
#include "support/Png.h"
#include "support/StateJson.h"
#include "support/TestMachine.h"
#include "support/WavFile.h"

using testing_support::Brightness;
using testing_support::LoadPng;
using testing_support::ReadFile;
using testing_support::TempFolder;

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// The intro headless with `folder` as DOS's current directory, so that runs in parallel never
// share the song's temporary file.
int RunIntro(const TempFolder& folder, const std::vector<std::string>& arguments) {
  const host::HostOptions options = testing_support::GoodHeadlessOptions(arguments);
  testing_support::InsideFolder inside(folder.Path());
  return host::RunHeadless(
      options, [] { driver::RunIntro(); }, driver::DescribeProgramState);
}

// Root mean square of the 16-bit stereo samples from `from` to `to` seconds of a 49,716 Hz run.
double Loudness(const std::vector<std::int16_t>& stereo, double from, double to) {
  auto first = std::min(static_cast<std::size_t>(from * 49716) * 2, stereo.size());
  auto last = std::min(static_cast<std::size_t>(to * 49716) * 2, stereo.size());
  double sum = 0;
  for (std::size_t at = first; at < last; ++at) sum += static_cast<double>(stereo[at]) * stereo[at];
  return last == first ? 0 : std::sqrt(sum / static_cast<double>(last - first));
}

}  // namespace

TEST(FullRun, FromTheBannerToTheCreditsWithTheMusicFadingOut) {
  TempFolder folder;
  auto file = [&folder](const std::string& name) { return (folder.Path() / name).string(); };
  int exitCode = RunIntro(
      folder, {"--time-of-day", "23:45:10.00", "--at", "30:key=space", "--at", "mode:text=" + file("mode{n}.txt"),
               "--at", "30.9:shot=" + file("melt.png"), "--at", "end:text=" + file("end.txt"), "--at",
               "end:state=" + file("end.json"), "--audio", file("run.wav"), "--until", "60"});
  EXPECT_EQ(exitCode, 0);

  // The loading screen as the graphics start: the banner below the prompt, the dots from
  // column 15 of row 13, the registration numbers right behind them.
  std::vector<std::string> loading = Lines(ReadFile(file("mode1.txt")));
  ASSERT_EQ(loading.size(), 25u);
  EXPECT_EQ(loading[0].rfind("C:\\>NIGHTFRY", 0), 0u);
  EXPECT_EQ(loading[2].rfind("L0ADiNG! W8 or ... Die?...", 0), 0u);
  EXPECT_EQ(loading[3].rfind("CoMMeNT: TRY 2 MoVe uR MouSe WHeN THe iNTRo WoRKS!", 0), 0u);
  std::string dots = loading[12];
  EXPECT_EQ(dots.substr(0, 14), std::string(14, ' '));
  std::size_t numbers = dots.find("61");
  ASSERT_NE(numbers, std::string::npos) << dots;
  EXPECT_GE(numbers - 14, 6u) << "four fixed dots and two more at least";
  EXPECT_EQ(dots.substr(14, numbers - 14), std::string(numbers - 14, '.'));

  // The credits, typed on row 2, and the key that ended the scene still waiting.
  std::vector<std::string> credits = Lines(ReadFile(file("end.txt")));
  EXPECT_EQ(credits[1].rfind("CoDeD BY VORTeXON ", 0), 0u) << credits[1];
  const nlohmann::json state = testing_support::ReadState(file("end.json"));
  EXPECT_EQ(state.at("keyboard").at("keys"), nlohmann::json::array({14624}));
  EXPECT_EQ(state.at("vector1C"), "bios");
  EXPECT_EQ(state.at("video").at("mode"), "text80x25");
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "TeMP.FLi"));

  // Music through the scene; after the key (the melt takes 1.6 s) it fades over about 3.5 s
  // to the chip's quietest level, some 40 dB down, until the stop.
  std::vector<std::int16_t> wav = testing_support::ReadWav(file("run.wav")).samples;
  double playing = Loudness(wav, 20, 29);
  EXPECT_GT(playing, 500);
  EXPECT_LT(Loudness(wav, 36, 37), playing / 50);
  EXPECT_TRUE(std::filesystem::exists(file("melt.png")));
}

TEST(FullRun, FromTheLastRowTheBannerScrollsOntoRows24And25) {
  TempFolder folder;
  std::string text = (folder.Path() / "loading.txt").string();
  EXPECT_EQ(RunIntro(folder, {"--cursor", "1,25", "--at", "mode:text=" + text, "--until", "12"}), 124);
  std::vector<std::string> loading = Lines(ReadFile(text));
  ASSERT_EQ(loading.size(), 25u);
  EXPECT_EQ(loading[23].rfind("L0ADiNG! W8 or ... Die?...", 0), 0u);
  EXPECT_EQ(loading[24].rfind("CoMMeNT: TRY 2", 0), 0u);
  EXPECT_EQ(loading[12].substr(14, 4), "....");
}

// The staging takes long enough now for a time limit to fall in it: the half-written song file
// goes with the stop.
TEST(FullRun, ARunStoppedWhileTheSongIsWrittenLeavesNoFileBehind) {
  TempFolder folder;
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunIntro(folder, {"--time-of-day", "12:00:00.00", "--until", "9.5"}), 124);
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

namespace {
// The dots a 720 x 400 shot of the text screen shows from column 15 of row 13 on.
int DotsShown(const host::RgbaImage& shot) {
  int dots = 0;
  for (int column = 14; column < 80; ++column, ++dots) {
    bool lit = false;
    for (int y = 12 * 16; y < 13 * 16 && !lit; ++y) {
      for (int x = column * 9; x < column * 9 + 9 && !lit; ++x) lit = Brightness(shot, x, y) > 85;
    }
    if (!lit) break;
  }
  return dots;
}
}  // namespace

// The disk's time puts the staging on screen: a shot every 20 ms, shorter than any DOS call on
// the disk, sees every stage, from the first dot to the last before the switch to graphics.
TEST(FullRun, TheProgressDotsComeOnScreenStageByStage) {
  TempFolder folder;
  std::vector<std::string> arguments = {
      "--time-of-day", "12:00:00.00", "--until", "10.7", "--at", "mode:text=" + (folder.Path() / "mode.txt").string()};
  constexpr int Shots = 90;  // 8.86 s, just after the banner, to 10.64 s
  auto shotName = [&folder](int shot) { return (folder.Path() / ("dots" + std::to_string(shot) + ".png")).string(); };
  for (int shot = 0; shot < Shots; ++shot) {
    arguments.insert(arguments.end(), {"--at", std::to_string(8.86 + shot * 0.02) + ":shot=" + shotName(shot)});
  }
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunIntro(folder, arguments), 124);
  testing::internal::GetCapturedStderr();

  std::vector<int> shown;
  for (int shot = 0; shot < Shots; ++shot) {
    host::RgbaImage image = LoadPng(shotName(shot));
    ASSERT_EQ(image.width, 720) << shot;
    shown.push_back(DotsShown(image));
  }
  // The text screen at the switch holds the staging's dots and the main sequence's ".." after
  // them, which the switch comes too soon to show.
  std::string dots = Lines(ReadFile(folder.Path() / "mode.txt"))[12];
  const int staged = static_cast<int>(dots.find("61")) - 14 - 2;
  ASSERT_GE(staged, 6);
  EXPECT_LE(shown.front(), 1);
  EXPECT_EQ(shown.back(), staged) << "the last dot of the staging is on screen";
  int stages = 1;
  for (std::size_t k = 1; k < shown.size(); ++k) {
    EXPECT_GE(shown[k], shown[k - 1]) << k;
    EXPECT_LE(shown[k] - shown[k - 1], 2) << k;
    stages += shown[k] != shown[k - 1];
  }
  EXPECT_GE(stages, staged / 2 + 1) << "dots come a stage at a time, not all at once";
}

namespace {
// A whole-number field of the scene's part of a state dump.
std::int64_t SceneField(const nlohmann::json& state, const char* name) {
  return state.at("program").at("scene").at(name).get<std::int64_t>();
}
}  // namespace

TEST(FullRun, TheSceneRunsOneFramePerRefresh) {
  TempFolder folder;
  std::string first = (folder.Path() / "first.json").string();
  std::string second = (folder.Path() / "second.json").string();
  // Both dumps fall 7 to 9 ms after a refresh, when that frame has been presented.
  EXPECT_EQ(RunIntro(folder, {"--at", "15.005:state=" + first, "--at", "17.5:state=" + second, "--until", "18"}), 124);
  const nlohmann::json before = testing_support::ReadState(first), after = testing_support::ReadState(second);
  std::int64_t refreshes = after.at("refreshes").get<std::int64_t>() - before.at("refreshes").get<std::int64_t>();
  EXPECT_NEAR(refreshes, 175, 1);  // 2.5 s at 70.086 Hz
  EXPECT_EQ(SceneField(after, "framesPresented") - SceneField(before, "framesPresented"), refreshes);
  // The blue level goes one step a frame along its 72-frame cycle.
  std::int64_t blue = SceneField(before, "blueLevel");
  std::int64_t rising = SceneField(before, "blueRising");
  for (int step = 0; step < refreshes; ++step) {
    blue = rising != 0 ? blue + 2 : blue - 7;
    if (blue > 115) rising = 0;
    if (blue < 10) rising = 1;
  }
  EXPECT_EQ(SceneField(after, "blueLevel"), blue);
}
