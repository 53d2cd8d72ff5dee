/*
 * Checks the intro's song from two sides: the layout of the bytes built into the program, and a
 * byte-for-byte match between the committed song file and what the make-song tool produces from
 * the score. A third test feeds the tool malformed scores and expects a failing exit code and a
 * one-line message. Both tool tests go through Compile, which runs the built tool on files in a
 * temporary folder, so the tool has to be built first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "hsc/Module.h"
#include "music/Song.h"
#include "support/ChildProcess.h"
#include "support/Files.h"

namespace {

const std::filesystem::path SourceDir = NIGHTFERRY_SOURCE_DIR;
const std::filesystem::path Compiler = std::filesystem::path(NIGHTFERRY_BINARY_DIR) / "tools/song/make-song";

struct Compiled {
  int exitCode;
  std::string errors;
  std::string module;
};

// The module is read back whatever the exit code, and calls sharing a folder share one song.hsc,
// so module says something about this run only when exitCode is 0.
Compiled Compile(const testing_support::TempFolder& folder, const std::filesystem::path& score) {
  std::filesystem::path module = folder.Path() / "song.hsc";
  testing_support::ToolRun run = testing_support::RunTool(Compiler, {score, module});
  return {run.exitCode, run.errors, testing_support::ReadFile(module)};
}

TEST(SongAsset, HasTheIntrosLayout) {
  std::span<const std::uint8_t> song = music::SongBlob;
  // Fatal on a mismatch, because the loop below indexes the span without a bounds check.
  ASSERT_EQ(song.size(), 8500u);
  const std::vector<std::uint8_t> positions = {0, 0, 1, 1, 2, 2, 1, 1, 3, 3, 2, 2, 1, 1, 2, 2, 3, 3, 4, 4, 5};
  for (int position = 0; position < hsc::OrderLength; ++position) {
    // The 21 listed entries fill positions 0 to 20, the last being pattern 5; from position 21 on,
    // each slot must hold the end mark.
    std::uint8_t expected = position < 21 ? positions[position] : hsc::OrderEnd;
    EXPECT_EQ(song[hsc::OrderOffset + position], expected) << "position " << position;
  }
  // Six patterns, 0 to 5, end at offset 8499, which leaves exactly one byte of the 8500: the
  // closing zero checked next.
  EXPECT_EQ(hsc::PatternOffset + 6 * hsc::PatternBytes, 8499u);
  EXPECT_EQ(song.back(), 0);
}

TEST(SongAsset, IsWhatTheCompilerMakesOfTheScore) {
  ASSERT_TRUE(std::filesystem::exists(Compiler)) << Compiler << " is missing: build the make-song target";
  testing_support::TempFolder folder;
  Compiled compiled = Compile(folder, SourceDir / "tools/song/nightferry.score");
  ASSERT_EQ(compiled.exitCode, 0) << compiled.errors;
  EXPECT_EQ(compiled.module, testing_support::ReadFile(SourceDir / "src/intro/assets/song.hsc"))
      << "the committed song is not the score's: rebuild it with the song-asset target";
}

TEST(SongAsset, CompilerRejectsAMalformedScoreNamingTheLine) {
  ASSERT_TRUE(std::filesystem::exists(Compiler));
  const std::string good =
      "instrument 0 bass\n"
      "  carrier multiplier=1 level=0\n"
      "order 0 end\n"
      "pattern 0\n"
      "00 | C-2 F2 | --- .. | --- .. | --- .. | --- .. | --- .. | --- .. | --- .. | --- ..\n";
  struct Case {
    std::string score;
    std::string error;
  };
  const std::vector<Case> cases = {
      {good + "01 | H-2 .. | --- .. | --- .. | --- .. | --- .. | --- .. | --- .. | --- .. | --- ..\n",
       "line 6: channel 0: \"H-2\" is not a note"},
      {good + "02 | C-2 .. | --- ..\n", "line 6: a row needs 9 cells, this one has 2"},
      {good + "00 | C-2 .. | --- .. | --- .. | --- .. | --- .. | --- .. | --- .. | --- .. | --- ..\n",
       "line 6: row 0 comes after row 0"},
      {good + "64 | C-2 .. | --- .. | --- .. | --- .. | --- .. | --- .. | --- .. | --- .. | --- ..\n",
       "line 6: a row number must be 0..63"},
      {good + "03 | @7 F2 | --- .. | --- .. | --- .. | --- .. | --- .. | --- .. | --- .. | --- ..\n",
       "line 6: channel 0: an instrument change takes no effect"},
      {good + "03 | C-2 G | --- .. | --- .. | --- .. | --- .. | --- .. | --- .. | --- .. | --- ..\n",
       "line 6: channel 0: an effect is two hex digits"},
      {"instrument 1 lead\n  carrier level=64\n", "line 2: level must be 0..63"},
      {"instrument 1 lead\n  carrier colour=3\n", "line 2: unknown operator parameter \"colour\""},
      {"  carrier level=3\n", "line 1: \"carrier\" outside an instrument"},
      {"tempo 120\n", "line 1: unknown keyword \"tempo\""},
      {"order 0 3\npattern 0\n", "line 1: the order list plays pattern 3, which is not defined"},
      {"order 0\npattern 1\n", "line 2: pattern 0 is missing"},
  };
  testing_support::TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    std::filesystem::path score = folder.Path() / "bad.score";
    // The temporary stream is destroyed at the end of this statement, so the score is flushed and
    // closed before the tool reads it; opening it also truncates the previous case's score.
    std::ofstream(score) << c.score;
    Compiled compiled = Compile(folder, score);
    EXPECT_NE(compiled.exitCode, 0);
    // Position 0 means the message starts with the expected text; more may follow on the same
    // line.
    EXPECT_EQ(compiled.errors.find(c.error), 0u) << compiled.errors;
    EXPECT_EQ(std::count(compiled.errors.begin(), compiled.errors.end(), '\n'), 1) << "one line";
  }
}

}  // namespace
