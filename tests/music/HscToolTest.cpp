/*
 * Runs the built command-line tool as a child process and checks its exit code, output and error
 * text. RunTool hands a command line to the shell, sends both streams to files in a temporary
 * folder and reads them back as strings. The trace test compares that text with a trace made in
 * this process from the embedded song, while the render test reads back the WAV the tool wrote.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "PlayerTraces.h"
#include "support/TestMachine.h"
#include "support/WavFile.h"

namespace assets {
extern const std::span<const std::uint8_t> SongFile;
}

namespace {

const std::filesystem::path Tool = std::filesystem::path(NIGHTFERRY_BINARY_DIR) / "tools/hsc/nightferry-hsc";
const std::filesystem::path Song = std::filesystem::path(NIGHTFERRY_SOURCE_DIR) / "src/intro/assets/song.hsc";

struct Ran {
  int exitCode;
  std::string out, errors;
};

Ran RunTool(const std::string& arguments) {
  testing_support::TempFolder folder;
  // The arguments go in as they stand so that the shell splits them; callers put their own quotes
  // around paths.
  std::string command = "'" + Tool.string() + "' " + arguments + " >'" + (folder.Path() / "out").string() + "' 2>'" +
                        (folder.Path() / "err").string() + "'";
  int status = std::system(command.c_str());
  // std::system gives a wait status, and WEXITSTATUS takes the exit code out of it.
  return {WEXITSTATUS(status), testing_support::ReadFile(folder.Path() / "out"), testing_support::ReadFile(folder.Path() / "err")};
}

// What the machine's chip saw, in the tool's words, is what the song engine wrote.
TEST(HscTool, TraceListsTheEnginesWritesTickByTick) {
  ASSERT_TRUE(std::filesystem::exists(Tool)) << Tool << " is missing: build the nightferry-hsc target";
  Ran ran = RunTool("trace '" + Song.string() + "' --ticks 40");
  ASSERT_EQ(ran.exitCode, 0) << ran.errors;
  std::ostringstream expected;
  music_test::Trace trace = music_test::TraceOurPlayer(assets::SongFile, 40);
  for (std::size_t tick = 0; tick < trace.size(); ++tick) {
    for (const music_test::ChipWrite& write : trace[tick]) expected << write << "\n";
    // Entry 0 gets no closing line, so its writes run straight into those of entry 1 and the first
    // tick line follows both.
    if (tick > 0) expected << "tick\n";
  }
  EXPECT_EQ(ran.out, expected.str());
}

TEST(HscTool, RenderWritesAStereoWavAtTheChipRate) {
  testing_support::TempFolder folder;
  std::filesystem::path wav = folder.Path() / "song.wav";
  Ran ran = RunTool("render '" + Song.string() + "' --seconds 2 --out '" + wav.string() + "'");
  ASSERT_EQ(ran.exitCode, 0) << ran.errors;
  testing_support::WavFile read = testing_support::ReadWav(wav);
  ASSERT_TRUE(read.read);
  // Bytes 4 to 7 hold the RIFF size, which depends on the length, so they are masked before
  // comparing.
  EXPECT_EQ(testing_support::ReadFile(wav).substr(0, 12).replace(4, 4, "...."), "RIFF....WAVE") << "a plain WAV";
  EXPECT_EQ(read.channels, 2);
  EXPECT_EQ(read.sampleRate, 49'716);
  // Two seconds of 49,716 frames with two channels make 198,864 samples.
  EXPECT_EQ(read.samples.size(), 2u * 49'716 * 2);
}

TEST(HscTool, BadArgumentsExitWithTwoAndOneLine) {
  for (const std::string& arguments :
       {std::string(""), std::string("play x"), "trace '" + Song.string() + "'", "trace '" + Song.string() + "' --ticks -3",
        "trace '" + Song.string() + "' --seconds 3", "render '" + Song.string() + "' --seconds 1",
        std::string("trace /no/such/module.hsc --ticks 3")}) {
    SCOPED_TRACE(arguments);
    Ran ran = RunTool(arguments);
    EXPECT_EQ(ran.exitCode, 2);
    EXPECT_EQ(std::count(ran.errors.begin(), ran.errors.end(), '\n'), 1) << ran.errors;
    EXPECT_TRUE(ran.out.empty());
  }
}

}  // namespace
