#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "PlayerTraces.h"
#include "support/Files.h"
#include "support/RunTool.h"

namespace assets {
extern const std::span<const std::uint8_t> SongFile;
}

namespace {

const std::filesystem::path Tool = std::filesystem::path(NIGHTFERRY_BINARY_DIR) / "tools/hsc/nightferry-hsc";
const std::filesystem::path Song = std::filesystem::path(NIGHTFERRY_SOURCE_DIR) / "src/intro/assets/song.hsc";

using testing_support::RunTool;
using testing_support::ToolRun;

// What the machine's chip saw, in the tool's words, is what the song engine wrote.
TEST(HscTool, TraceListsTheEnginesWritesTickByTick) {
  ASSERT_TRUE(std::filesystem::exists(Tool)) << Tool << " is missing: build the nightferry-hsc target";
  ToolRun ran = RunTool(Tool, {"trace", Song, "--ticks", "40"});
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
  ToolRun ran = RunTool(Tool, {"render", Song, "--seconds", "2", "--out", wav});
  ASSERT_EQ(ran.exitCode, 0) << ran.errors;
  std::string bytes = testing_support::ReadFile(wav);
  ASSERT_GE(bytes.size(), 44u);
  auto Word = [&](std::size_t at) { return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8; };
  EXPECT_EQ(Word(22), 2) << "channels";
  EXPECT_EQ(Word(24) | Word(26) << 16, 49'716) << "sample rate";
  EXPECT_EQ(Word(34), 16) << "bits";
  EXPECT_EQ(bytes.size() - 44, 2u * 49'716 * 2 * 2);
}

TEST(HscTool, BadArgumentsExitWithTwoAndOneLine) {
  const std::vector<std::vector<std::string>> cases = {
      {}, {"play", "x"}, {"trace", Song}, {"trace", Song, "--ticks", "-3"}, {"trace", Song, "--seconds", "3"},
      {"render", Song, "--seconds", "1"}, {"trace", "/no/such/module.hsc", "--ticks", "3"}};
  for (const std::vector<std::string>& arguments : cases) {
    SCOPED_TRACE(testing::PrintToString(arguments));
    ToolRun ran = RunTool(Tool, arguments);
    EXPECT_EQ(ran.exitCode, 2);
    EXPECT_EQ(std::count(ran.errors.begin(), ran.errors.end(), '\n'), 1) << ran.errors;
    EXPECT_TRUE(ran.out.empty());
  }
}

}  // namespace
