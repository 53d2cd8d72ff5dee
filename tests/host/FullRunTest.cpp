#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "driver/MainSequence.h"
#include "driver/ProgramState.h"
#include "host/Headless.h"
#include "support/TestMachine.h"
#include "support/WavFile.h"

using testing_support::ReadFile;
using testing_support::TempFolder;

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

int RunIntro(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "--headless");
  host::ParsedOptions parsed = host::ParseOptions(arguments);
  EXPECT_EQ(parsed.error, "");
  return host::RunHeadless(parsed.options, [] { driver::RunIntro(); }, driver::DescribeProgramState);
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
  int exitCode = RunIntro({"--time-of-day", "23:45:10.00", "--at", "30:key=space", "--at", "mode:text=" + file("mode{n}.txt"),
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
  std::string state = ReadFile(file("end.json"));
  EXPECT_NE(state.find("\"keys\": [14624]"), std::string::npos);
  EXPECT_NE(state.find("\"vector1C\": \"bios\""), std::string::npos);
  EXPECT_NE(state.find("\"mode\": \"text80x25\""), std::string::npos);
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
  EXPECT_EQ(RunIntro({"--cursor", "1,25", "--at", "mode:text=" + text, "--until", "12"}), 124);
  std::vector<std::string> loading = Lines(ReadFile(text));
  ASSERT_EQ(loading.size(), 25u);
  EXPECT_EQ(loading[23].rfind("L0ADiNG! W8 or ... Die?...", 0), 0u);
  EXPECT_EQ(loading[24].rfind("CoMMeNT: TRY 2", 0), 0u);
  EXPECT_EQ(loading[12].substr(14, 4), "....");
}

namespace {
// A whole-number field of a state dump; the first one of that name.
std::int64_t StateField(const std::string& state, const std::string& name) {
  std::size_t at = state.find("\"" + name + "\": ");
  EXPECT_NE(at, std::string::npos) << name;
  return at == std::string::npos ? -1 : std::stoll(state.substr(at + name.size() + 4));
}
}  // namespace

TEST(FullRun, TheSceneRunsOneFramePerRefresh) {
  TempFolder folder;
  std::string first = (folder.Path() / "first.json").string();
  std::string second = (folder.Path() / "second.json").string();
  // Both dumps fall 7 to 9 ms after a refresh, when that frame has been presented.
  EXPECT_EQ(RunIntro({"--at", "15.005:state=" + first, "--at", "17.5:state=" + second, "--until", "18"}), 124);
  std::string before = ReadFile(first), after = ReadFile(second);
  std::int64_t refreshes = StateField(after, "refreshes") - StateField(before, "refreshes");
  EXPECT_NEAR(refreshes, 175, 1);  // 2.5 s at 70.086 Hz
  EXPECT_EQ(StateField(after, "framesPresented") - StateField(before, "framesPresented"), refreshes);
  // The blue level goes one step a frame along its 72-frame cycle.
  std::int64_t blue = StateField(before, "blueLevel");
  std::int64_t rising = StateField(before, "blueRising");
  for (int step = 0; step < refreshes; ++step) {
    blue = rising != 0 ? blue + 2 : blue - 7;
    if (blue > 115) rising = 0;
    if (blue < 10) rising = 1;
  }
  EXPECT_EQ(StateField(after, "blueLevel"), blue);
}
