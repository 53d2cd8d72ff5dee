#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "assets/EmbeddedAssets.h"
#include "host/capture/OplLogReader.h"
#include "pc/Time.h"
#include "platform/hsc/PlayerTraces.h"
#include "support/ChildProcess.h"
#include "support/Files.h"
#include "support/SmallFileSystem.h"
#include "support/WavFile.h"

namespace {

const std::filesystem::path Tool = std::filesystem::path(NIGHTFERRY_BINARY_DIR) / "tools/hsc/nightferry-hsc";
const std::filesystem::path Song = std::filesystem::path(NIGHTFERRY_SOURCE_DIR) / "src/intro/assets/song.hsc";

using Ran = testing_support::ToolRun;
using testing_support::Little;

Ran RunTool(const std::vector<std::string>& arguments) { return testing_support::RunTool(Tool, arguments); }

// What the machine's chip saw, in the tool's words, is what the song engine wrote.
TEST(HscTool, TraceListsTheEnginesWritesTickByTick) {
  ASSERT_TRUE(std::filesystem::exists(Tool)) << Tool << " is missing: build the nightferry-hsc target";
  Ran ran = RunTool({"trace", Song, "--ticks", "40"});
  ASSERT_EQ(ran.exitCode, 0) << ran.errors;
  std::ostringstream expected;
  music_test::Trace trace = music_test::TraceOurPlayer(assets::SongFile, 40);
  for (std::size_t tick = 0; tick < trace.size(); ++tick) {
    for (const music_test::ChipWrite& write : trace[tick]) expected << write << "\n";
    if (tick > 0) expected << "tick\n";
  }
  EXPECT_EQ(ran.out, expected.str());
}

TEST(HscTool, RenderWritesAStereoWavAtTheChipRate) {
  testing_support::TempFolder folder;
  std::filesystem::path wav = folder.Path() / "song.wav";
  Ran ran = RunTool({"render", Song, "--seconds", "2", "--out", wav});
  ASSERT_EQ(ran.exitCode, 0) << ran.errors;
  testing_support::WavFile read = testing_support::ReadWav(wav);
  ASSERT_TRUE(read.read);
  EXPECT_EQ(testing_support::ReadFile(wav).substr(0, 12).replace(4, 4, "...."), "RIFF....WAVE") << "a plain WAV";
  EXPECT_EQ(read.channels, 2);
  EXPECT_EQ(read.sampleRate, 49'716);
  EXPECT_EQ(read.samples.size(), 2u * pc::OplSampleRate * 2);
}

// Each bad command line or file: one line on standard error, nothing on standard output,
// exit code 2; values are quoted cut to a readable length.
TEST(HscTool, BadArgumentsExitWithTwoAndOneLine) {
  testing_support::TempFolder folder;
  std::filesystem::path shortFile = folder.Path() / "short.hsc";
  std::ofstream(shortFile) << "not a module";
  // Positions 0 and 1 play pattern 0, position 2 jumps back to 1: the start never comes again.
  std::filesystem::path loopingFile = folder.Path() / "looping.hsc";
  std::string looping(1587 + 1152, '\0');
  looping.replace(1536, 3, "\x00\x00\x81");
  looping[1539] = '\xFF';
  std::ofstream(loopingFile, std::ios::binary) << looping;
  const std::string song = Song.string(), out = (folder.Path() / "x.wav").string();
  using Arguments = std::vector<std::string>;
  for (const Arguments& arguments :
       std::vector<Arguments>{{},
                              {"dance", song},
                              {"trace", song},
                              {"trace", song, "--ticks", "-3"},
                              {"trace", song, "--ticks", "inf"},
                              {"trace", song, "--ticks", "9e18"},
                              {"trace", song, "--ticks", "0"},
                              {"trace", song, "--ticks=" + std::string(5000, '7')},
                              {"trace", song, "--ticks", "3", std::string(5000, 'x')},
                              {"trace", song, "--seconds", "3"},
                              {"render", song, "--seconds", "inf", "--out", out},
                              {"render", song, "--seconds", "nan", "--out", out},
                              {"render", song, "--seconds", "1e12", "--out", out},
                              {"render", song, "--seconds", "9e18", "--out", out},
                              {"render", song, "--seconds", "0", "--out", out},
                              {"render", song, "--seconds", "2"},
                              {"render", song, "--seconds", "1", "--loops", "2", "--out", out},
                              {"render", song, "--loops", "0", "--out", out},
                              {"render", song, "--loops", "101", "--out", out},
                              {"render", song, "--rate", "44101", "--out", out},
                              {"render", song, "--rate=8000", "--out", out},
                              {"export", song, "--out", "song.mp3"},
                              {"play", song, "--seconds", "-1"},
                              {"trace", "/no/such/module.hsc", "--ticks", "3"},
                              {"render", shortFile.string(), "--out", out},
                              {"export", loopingFile.string(), "--out", "song.vgm"},
                              {"render", folder.Path().string(), "--out", out}}) {
    SCOPED_TRACE(testing::PrintToString(arguments).substr(0, 200));
    Ran ran = RunTool(arguments);
    EXPECT_EQ(ran.exitCode, 2);
    EXPECT_EQ(std::count(ran.errors.begin(), ran.errors.end(), '\n'), 1) << ran.errors;
    EXPECT_LT(ran.errors.size(), 200u) << ran.errors;
    EXPECT_TRUE(ran.out.empty());
  }
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "x.wav"));
}

// Where no command is named, the word that stands in its place is.
TEST(HscTool, TheWordInPlaceOfACommandIsNamed) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"bogus", Song}, "nightferry-hsc: unknown command \"bogus\"; the commands are trace, render, export, play"},
      {{"--frobnicate"},
       "nightferry-hsc: unknown option \"--frobnicate\"; the commands are trace, render, export, play"},
      {{}, "nightferry-hsc: a command is needed: trace, render, export, play"},
  };
  for (const auto& [arguments, line] : cases) {
    Ran ran = RunTool(arguments);
    EXPECT_EQ(ran.exitCode, 2);
    EXPECT_EQ(ran.errors, line + " (--help for usage)\n");
  }
}

// Help for the program and for each command, on standard output, exit code 0.
TEST(HscTool, HelpForEachCommand) {
  for (const std::vector<std::string>& command : std::vector<std::vector<std::string>>{
           {"--help"}, {"trace", "--help"}, {"render", "--help"}, {"export", "--help"}, {"play", "--help"}}) {
    SCOPED_TRACE(command.front());
    Ran ran = RunTool(command);
    EXPECT_EQ(ran.exitCode, 0) << ran.errors;
    EXPECT_NE(ran.out.find("Usage:"), std::string::npos) << ran.out;
  }
  EXPECT_NE(RunTool({"render", "--help"}).out.find("--stems"), std::string::npos);
  EXPECT_NE(RunTool({"export", "--help"}).out.find("FILE.vgm or FILE.dro"), std::string::npos);
}

// The song's 21 positions of 64 rows at 3 ticks a row, after the tick that starts it.
constexpr double SongSeconds = (21 * 64 * 3 + 1) * 65'536.0 / 1'193'182.0;
constexpr double TickSeconds = 65'536.0 / 1'193'182.0;

// One pass ends where the order list comes back to its start; to standard output the WAV's
// header leaves the length open, as a pipe needs.
TEST(HscTool, OneLoopEndsAtTheSongsLengthOnStandardOutput) {
  Ran ran = RunTool({"render", Song, "--loops", "1", "--rate=48000", "--out", "-"});
  ASSERT_EQ(ran.exitCode, 0) << ran.errors;
  ASSERT_GE(ran.out.size(), 44u);
  EXPECT_EQ(ran.out.substr(0, 4), "RIFF");
  EXPECT_EQ(Little(ran.out, 4, 4), 0xFFFF'FFFF);
  EXPECT_EQ(Little(ran.out, 24, 4), 48'000);
  EXPECT_EQ(Little(ran.out, 40, 4), 0xFFFF'FFFF);
  double seconds = static_cast<double>(ran.out.size() - 44) / 4 / 48'000;
  EXPECT_NEAR(seconds, SongSeconds, TickSeconds);
  EXPECT_NEAR(SongSeconds, 3 * 60 + 41, 1);
}

// Exported logs, replayed by libadplug, last one pass of the song and carry its writes.
TEST(HscTool, ExportsOnePassAsVgmAndDro) {
  testing_support::TempFolder folder;
  for (const char* name : {"song.vgm", "song.dro"}) {
    SCOPED_TRACE(name);
    std::filesystem::path file = folder.Path() / name;
    Ran ran = RunTool({"export", Song, "--loops", "1", "--out", file});
    ASSERT_EQ(ran.exitCode, 0) << ran.errors;
    music_test::ReplayedLog replayed = music_test::ReplayWithAdplug(file);
    ASSERT_TRUE(replayed.loaded);
    double unitsPerSecond = file.extension() == ".vgm" ? 44'100 : 1'000;
    EXPECT_NEAR(replayed.length / unitsPerSecond, SongSeconds, 1 / unitsPerSecond);
    EXPECT_GT(replayed.writes.size(), 10'000u);
    EXPECT_LT(replayed.writes.back().time / unitsPerSecond, SongSeconds);
  }
  Ran unwritable = RunTool({"export", Song, "--out", "/no/such/folder/song.vgm"});
  EXPECT_EQ(unwritable.exitCode, 2);
  EXPECT_EQ(std::count(unwritable.errors.begin(), unwritable.errors.end(), '\n'), 1) << unwritable.errors;
}

// A render's files take their names together: where one of them fails, before the render or
// during it (a full disk), every earlier file stays as it was and nothing else is left. A file or
// folder that cannot be written is found before anything runs, exit code 2; a failure during
// the render is exit code 1. The stems' folder is made, but never its parents.
TEST(HscTool, ARenderReplacesAllOfItsFilesOrNone) {
  ASSERT_TRUE(testing_support::SmallFileSystem::Available()) << "no mount namespace for a full file system";
  enum class Full { Nothing, Mixes, Stems };
  struct Case {
    const char* name;
    std::string out, stems;  // relative to the test's folder
    Full full;
    int exitCode;
  };
  const Case cases[] = {
      {"the stems fill their disk", "mixes/mix.wav", "stems", Full::Stems, 1},
      {"the mix fills its disk", "mixes/mix.wav", "stems", Full::Mixes, 1},
      {"a stems folder that cannot be made", "mixes/mix.wav", "/proc/no-stems", Full::Nothing, 2},
      {"a stems folder whose parent is missing", "mixes/mix.wav", "no/such/stems", Full::Nothing, 2},
      {"a mix in a missing folder", "no/such/mix.wav", "stems", Full::Nothing, 2},
      {"a mix named as a stem", "stems/tom.wav", "stems", Full::Nothing, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempFolder folder;
    const std::filesystem::path mixes = folder.Path() / "mixes", stems = folder.Path() / "stems";
    std::filesystem::create_directories(mixes);
    std::filesystem::create_directories(stems);
    std::ofstream(mixes / "mix.wav") << "the earlier mix";
    std::ofstream(stems / "tom.wav") << "the earlier tom";
    testing_support::SmallFileSystem full(c.full == Full::Mixes ? mixes : stems, 64 * 1024);
    Ran ran = testing_support::RunTool(
        Tool, {"render", Song, "--seconds", "1", "--out", c.out, "--stems", c.stems},
        {.folder = folder.Path(), .prepare = [&full, &c] { return c.full == Full::Nothing || full.MountInChild(); }});
    EXPECT_EQ(ran.exitCode, c.exitCode);
    EXPECT_EQ(std::count(ran.errors.begin(), ran.errors.end(), '\n'), 1) << ran.errors;
    EXPECT_TRUE(testing_support::ReadFile(mixes / "mix.wav") == "the earlier mix") << "the mix was replaced";
    EXPECT_TRUE(testing_support::ReadFile(stems / "tom.wav") == "the earlier tom") << "a stem was replaced";
    std::vector<std::filesystem::path> left(std::filesystem::recursive_directory_iterator(folder.Path()), {});
    EXPECT_EQ(left.size(), 4u) << testing::PrintToString(left);
  }
}

// The voices, one WAV each, add up to the mix within one step wherever the mix does not clip.
// In the song's first 12 s (its intro: bass, pad, bell, kick and hi-hat) those voices are heard,
// and the channels that rhythm mode gives to the drums are not.
TEST(HscTool, StemsAddUpToTheMix) {
  testing_support::TempFolder folder;
  std::filesystem::path mixFile = folder.Path() / "mix.wav";
  Ran ran = RunTool(
      {"render", Song, "--seconds", "12", "--rate", "44100", "--out", mixFile, "--stems", folder.Path() / "stems"});
  ASSERT_EQ(ran.exitCode, 0) << ran.errors;
  std::vector<std::int16_t> mix = testing_support::ReadWav(mixFile).samples;
  ASSERT_NEAR(static_cast<double>(mix.size()), 12.0 * 44'100 * 2, 4);
  std::vector<int> sum(mix.size(), 0);
  enum class Sound { Heard, Silent, Either };
  struct Voice {
    const char* name;
    Sound sound;
  };
  for (Voice voice : {Voice{"channel-1", Sound::Heard},
                      {"channel-2", Sound::Heard},
                      {"channel-3", Sound::Heard},
                      {"channel-4", Sound::Heard},
                      {"channel-5", Sound::Either},
                      {"channel-6", Sound::Heard},
                      {"channel-7", Sound::Silent},
                      {"channel-8", Sound::Silent},
                      {"channel-9", Sound::Silent},
                      {"bass-drum", Sound::Heard},
                      {"hi-hat", Sound::Heard},
                      {"snare", Sound::Either},
                      {"tom", Sound::Either},
                      {"cymbal", Sound::Either}}) {
    SCOPED_TRACE(voice.name);
    std::vector<std::int16_t> stem =
        testing_support::ReadWav(folder.Path() / "stems" / (std::string(voice.name) + ".wav")).samples;
    ASSERT_EQ(stem.size(), mix.size());
    int loudest = 0;
    for (std::size_t i = 0; i < stem.size(); ++i) {
      sum[i] += stem[i];
      loudest = std::max(loudest, std::abs(static_cast<int>(stem[i])));
    }
    if (voice.sound == Sound::Heard) {
      EXPECT_GT(loudest, 200);
    } else if (voice.sound == Sound::Silent) {
      EXPECT_EQ(loudest, 0);
    }
  }
  int worst = 0;
  for (std::size_t i = 0; i < mix.size(); ++i) {
    if (std::abs(static_cast<int>(mix[i])) < 32'767) worst = std::max(worst, std::abs(sum[i] - mix[i]));
  }
  EXPECT_LE(worst, 1);
}

}  // namespace
