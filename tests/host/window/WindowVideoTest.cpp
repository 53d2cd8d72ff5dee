// Videos of the session being watched: --video for the whole of it, and Ctrl+Alt+F5 from one
// press to the next, driven under Xvfb as a person drives the window.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "XvfbFixture.h"
#include "support/ChildProcess.h"
#include "support/Files.h"
#include "support/MediaReader.h"

using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WaitForWindowTitled;
using testing_support::XdoTool;

namespace {

using std::chrono::milliseconds;

class WindowVideoOnXvfb : public OnXvfb<> {
 protected:
  std::filesystem::path Path(const std::string& name) const { return folder.Path() / name; }
  TempFolder folder;
};

// The window's video is the session's: the same frames and samples as a headless replay of its
// record, and so the same file, byte for byte. The input comes in the scene, a few seconds before
// the run's end, so that a busy host still delivers it in time.
TEST_F(WindowVideoOnXvfb, TheWindowsVideoIsTheHeadlessReplayOfItsRecord) {
  // Both runs by the program as the build has it now, installed here with its video module: a
  // build into the same tree meanwhile (after a commit or an edit, whose version every video
  // names) cannot give them two programs.
  TempFolder prefix;
  testing_support::ToolRun install = testing_support::RunTool(
      NIGHTFERRY_CMAKE, {"--install", NIGHTFERRY_BINARY_DIR, "--prefix", prefix.Path().string()});
  ASSERT_EQ(install.exitCode, 0) << install.errors;
  std::filesystem::path program = prefix.Path() / "bin" / "nightferry";
  testing_support::Child run(
      program, {"--time-of-day", "21:30:00.00", "--until", "14", "--record", "session.txt", "--video", "window.mp4"},
      {.folder = folder.Path()});
  std::string id = WaitForWindowTitled("NiGHT FeRRY");
  std::this_thread::sleep_until(std::chrono::steady_clock::now() + milliseconds(11'000));
  XdoTool({"mousemove", "--window", id, "480", "360"});
  for (int step = 0; step < 8; ++step) {
    XdoTool({"mousemove_relative", "--", "6", "2"});
    std::this_thread::sleep_for(milliseconds(40));
  }
  XdoTool({"windowfocus", "--sync", id, "key", "space"});
  testing_support::ToolRun ran = run.Wait();
  ASSERT_EQ(ran.exitCode, 124) << ran.errors;
  std::string record = ReadFile(Path("session.txt"));
  EXPECT_NE(record.find(":mouse="), std::string::npos) << record;
  EXPECT_NE(record.find(":key=space"), std::string::npos) << record;

  testing_support::ToolRun replay = testing_support::RunTool(
      program, {"--headless", "--script", "session.txt", "--until", "14", "--video", "replay.mp4"},
      {.folder = folder.Path()});
  ASSERT_EQ(replay.exitCode, 124) << replay.errors << "\n" << record;
  std::string video = ReadFile(Path("window.mp4"));
  EXPECT_GT(video.size(), 100'000u);
  if (video != ReadFile(Path("replay.mp4"))) {
    folder.Keep();
    ADD_FAILURE() << "the window's video is not its replay's: "
                  << testing_support::MediaDifference(Path("window.mp4"), Path("replay.mp4"))
                  << "; both and the record are kept in " << folder.Path().string() << "\n"
                  << record;
  }
  testing_support::MediaContents contents = testing_support::ReadMedia(Path("window.mp4"));
  EXPECT_EQ(contents.error, "");
  EXPECT_EQ(contents.video.frameTimes.size(), 840u);  // 14 s at 60 a second
}

// Ctrl+Alt+F5 starts a video into the run's folder under the next free number and names it;
// the next press (here its Ctrl+Shift form) ends it there. The title says it is recording.
TEST_F(WindowVideoOnXvfb, CtrlAltF5RecordsFromOnePressToTheNext) {
  // The X server switches consoles on Ctrl+Alt+F-keys, as desktops do, unless told not to.
  ASSERT_EQ(testing_support::RunTool("setxkbmap", {"-option", "srvrkeys:none"}).exitCode, 0);
  std::ofstream(Path("nightferry-0001.mp4")) << "an earlier one";
  testing_support::Child run(testing_support::ProgramPath(), {"--time-of-day", "21:30:00.00", "--until", "15"},
                             {.folder = folder.Path()});
  std::string id = WaitForWindowTitled("NiGHT FeRRY");
  std::this_thread::sleep_until(std::chrono::steady_clock::now() + milliseconds(11'000));
  std::string recordingTitle =
      TitleAfterKeys(id, {"windowfocus", "--sync", id, "key", "ctrl+alt+F5"}, milliseconds(300));
  std::this_thread::sleep_for(milliseconds(1'200));
  std::string afterTitle = TitleAfterKeys(id, {"key", "ctrl+shift+F5"}, milliseconds(300));
  testing_support::ToolRun ran = run.Wait();
  ASSERT_EQ(ran.exitCode, 124) << ran.errors;

  EXPECT_EQ(recordingTitle, "NiGHT FeRRY - recording");
  EXPECT_EQ(afterTitle, "NiGHT FeRRY");
  EXPECT_NE(ran.errors.find("nightferry: recording nightferry-0002.mp4\n"), std::string::npos) << ran.errors;
  EXPECT_NE(ran.errors.find("nightferry: saved nightferry-0002.mp4\n"), std::string::npos) << ran.errors;
  EXPECT_EQ(ReadFile(Path("nightferry-0001.mp4")), "an earlier one");
  testing_support::MediaContents contents = testing_support::ReadMedia(Path("nightferry-0002.mp4"));
  EXPECT_EQ(contents.error, "");
  EXPECT_EQ(contents.video.width, 1600);
  EXPECT_EQ(contents.video.frameRate, 60);
  // More than a few refreshes, though under load the program may lag the wall clock and cover
  // less than the 1.2 s between the presses; less than the rest of the run.
  EXPECT_GT(contents.durationSeconds, 0.3);
  EXPECT_LT(contents.durationSeconds, 2.5);
  EXPECT_GT(contents.audio.peak, 0.01) << "the scene's music";
}

}  // namespace
