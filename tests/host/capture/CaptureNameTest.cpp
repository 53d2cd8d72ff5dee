// What a capture may be named, in both programs: a file with its format's extension, or
// standard output for a format that streams.
#include <gtest/gtest.h>

#include <fstream>

#include "support/ChildProcess.h"
#include "support/Files.h"
#include "support/MediaReader.h"

using testing_support::RunTool;
using testing_support::TempFolder;
using testing_support::ToolRun;

namespace {

// The build must define both directory macros as string literals, because they are joined to these
// paths at compile time.
const std::filesystem::path Hsc = NIGHTFERRY_BINARY_DIR "/tools/hsc/nightferry-hsc";
const std::string Song = NIGHTFERRY_SOURCE_DIR "/src/intro/assets/song.hsc";

// The tool is kept apart from its arguments because the streaming test picks the expected exit
// code by it.
struct ToolCall {
  std::filesystem::path tool;
  std::vector<std::string> arguments;
};

ToolCall Program(std::vector<std::string> arguments) {
  // The common options go in front, so a case's own last argument stays last and can label its
  // trace. The run stops at 0.3 s, which the frame and sample counts below rely on.
  arguments.insert(arguments.begin(), {"--headless", "--time-of-day", "10:00:00.00", "--until", "0.3"});
  return {testing_support::ProgramPath(), arguments};
}

// One line naming the extension the capture takes, exit code 2, and nothing written.
TEST(CaptureNames, ANameOfAnotherFormatIsRefusedNamingTheExtension) {
  struct Case {
    ToolCall run;
    // Held without the final newline, which the comparison adds.
    std::string error;
  };
  const std::string wavOrStream = "expected FILE.wav, or - for standard output";
  const std::string pngOrStream = "expected FILE.png, or - for standard output";
  // The message repeats the option as it was typed, with a space or an equals sign. Only the last
  // extension counts, so x.wav.mp3 is refused, and so is a name ending in a slash. Some names are
  // refused for how they are used: a mode: capture would write to standard output repeatedly, and
  // of two captures sent there the later one is blamed.
  const Case cases[] = {
      {Program({"--audio", "x.mp3"}), "nightferry: bad option --audio x.mp3: " + wavOrStream},
      {Program({"--audio=x.wav.mp3"}), "nightferry: bad option --audio=x.wav.mp3: " + wavOrStream},
      {Program({"--at", "1:shot=x.jpg"}), "nightferry: bad option --at 1:shot=x.jpg: " + pngOrStream},
      {Program({"--at", "1:shot43=x.png.gif"}), "nightferry: bad option --at 1:shot43=x.png.gif: " + pngOrStream},
      {Program({"--at", "1:text=x.md"}),
       "nightferry: bad option --at 1:text=x.md: expected FILE.txt, or - for standard output"},
      {Program({"--at", "end:state=x.txt"}),
       "nightferry: bad option --at end:state=x.txt: expected FILE.json, or - for standard output"},
      {Program({"--at", "end:state=out.json/"}),
       "nightferry: bad option --at end:state=out.json/: expected FILE.json, or - for standard output"},
      {Program({"--video", "x.avi"}),
       "nightferry: bad option --video x.avi: expected FILE.mp4 or FILE.mkv, or mkv:- for standard output"},
      {Program({"--video", "-"}),
       "nightferry: bad option --video -: expected FILE.mp4 or FILE.mkv, or mkv:- for standard output"},
      {Program({"--video", "mp4:-"}),
       "nightferry: bad option --video mp4:-: standard output cannot take an .mp4, whose index comes before the "
       "pictures (mkv:- can)"},
      {Program({"--opl", "x.txt"}),
       "nightferry: bad option --opl x.txt: expected FILE.vgm or FILE.dro, or vgm:- or dro:- for standard output"},
      {Program({"--opl", "-"}),
       "nightferry: bad option --opl -: expected FILE.vgm or FILE.dro, or vgm:- or dro:- for standard output"},
      {Program({"--at", "mode:text=-"}),
       "nightferry: bad option --at mode:text=-: mode: writes at every mode change, and standard output takes one "
       "capture"},
      {Program({"--audio", "-", "--at", "end:state=-"}),
       "nightferry: bad option --at end:state=-: standard output takes one capture, and another has it"},
      {{Hsc, {"render", Song, "--out", "x.mp3"}}, "nightferry-hsc: --out \"x.mp3\": " + wavOrStream},
      {{Hsc, {"export", Song, "--out", "x.txt"}},
       "nightferry-hsc: --out \"x.txt\": expected FILE.vgm or FILE.dro, or vgm:- or dro:- for standard output"},
  };
  // One folder serves every case, so a file left behind by one case would also fail those after
  // it.
  TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    // The run starts in the folder, so a relative name such as x.mp3 would show up there if it
    // were written.
    ToolRun ran = RunTool(c.run.tool, c.run.arguments, {.folder = folder.Path()});
    EXPECT_EQ(ran.exitCode, 2);
    // The whole error output is compared, so a second message would fail the case too.
    EXPECT_EQ(ran.errors, c.error + "\n");
    EXPECT_EQ(ran.out, "");
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
  }
}

// Each format that streams goes to standard output whole, and no file is made.
TEST(CaptureNames, EveryFormatThatStreamsGoesToStandardOutput) {
  struct Case {
    ToolCall run;
    std::string begins;
  };
  // Each capture is recognised by its opening bytes, such as the PNG signature or the EBML header
  // of a Matroska file. None of them may contain a zero byte, since a std::string made from a
  // literal stops there. DRO:- in capitals checks that the prefix is accepted in either case.
  const Case cases[] = {
      {Program({"--audio", "-"}), "RIFF"},
      {Program({"--at", "0.2:shot=-"}), "\x89PNG"},
      {Program({"--at=0.2:shot43=-"}), "\x89PNG"},
      {Program({"--at", "0.2:text=-"}), "C:\\>"},
      {Program({"--at", "end:state=-"}), "{"},
      {Program({"--opl", "vgm:-"}), "Vgm "},
      {Program({"--opl", "DRO:-"}), "DBRAWOPL"},
      {Program({"--video", "mkv:-"}), "\x1A\x45\xDF\xA3"},
      {{Hsc, {"render", Song, "--seconds", "1", "--out", "-"}}, "RIFF"},
      {{Hsc, {"export", Song, "--seconds", "1", "--out", "vgm:-"}}, "Vgm "},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.run.arguments.back());
    ToolRun ran = RunTool(c.run.tool, c.run.arguments, {.folder = folder.Path()});
    // The program is still running when --until stops it, which gives 124; the song tool ends by
    // itself with 0.
    EXPECT_EQ(ran.exitCode, c.run.tool == Hsc ? 0 : 124) << ran.errors;
    EXPECT_EQ(ran.out.substr(0, c.begins.size()), c.begins);
    EXPECT_GT(ran.out.size(), 20u);
    // The program's staged song is all the folder ever holds.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
      // An empty folder passes as well: the staged song is allowed here, not required.
      EXPECT_EQ(entry.path().filename(), "TeMP.FLi");
    }
    if (c.begins == "\x1A\x45\xDF\xA3") {
      // Written only after the folder check above. The temporary stream closes the file at the end
      // of this statement, before the reader opens it.
      std::ofstream(folder.Path() / "streamed.mkv", std::ios::binary) << ran.out;
      testing_support::MediaContents mkv = testing_support::ReadMedia(folder.Path() / "streamed.mkv");
      EXPECT_EQ(mkv.error, "");
      // At about 14.268 ms a refresh, refresh 21 falls at 299.6 ms, so refreshes 0 to 21 fit
      // before the stop.
      EXPECT_EQ(mkv.video.frameTimes.size(), 22u) << "a frame a refresh";
      // 49,716 Hz for 0.3 s is 14,914.8, so samples 0 to 14,914 start in time.
      EXPECT_EQ(mkv.audio.samples, 14915) << "every sample before 0.3 s";
      // Without this the next case would find a file other than the staged song in the shared
      // folder.
      std::filesystem::remove(folder.Path() / "streamed.mkv");
    }
  }
}

}  // namespace
