#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <limits>
#include <thread>

#include "crt/Runtime.h"
#include "host/capture/Png.h"
#include "host/capture/TextScreen.h"
#include "host/headless/Headless.h"
#include "pc/DiskTime.h"
#include "support/GoodOptions.h"
#include "support/TestMachine.h"
#include "support/WavFile.h"
#include "toolkit/VgaHelpers.h"

using testing_support::ReadFile;
using testing_support::TempFolder;

namespace {

int OwnLines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// A program that creates a file in the folder it runs in, then waits for a second or its end.
struct StagingProgram {
  std::function<void()> during = [] {};
  int exitCode = 0;
  void operator()() const {
    crt::StartRuntime();
    pc::CurrentMachine().Files().Create("STAGED.TMP");
    toolkit::WaitMs(300);
    during();
    toolkit::WaitMs(1000);
    pc::Terminate(exitCode);
  }
};

// The machine's DOS folder is the process's current one; the test's folder while it lives.
class InFolder : public ::testing::Test {
 protected:
  std::filesystem::path File(const std::string& name) const { return folder.Path() / name; }

  TempFolder folder;
  testing_support::InsideFolder inside{folder.Path()};
};

// Stopped from outside (a signal, the time limit), a run ends with its exit code, leaves none of
// the files the program made and had not deleted yet, and its WAV holds the sound up to the stop.
TEST_F(InFolder, AStopFromOutsideLeavesNothingAndAWholeWav) {
  struct Case {
    const char* name;
    int signal;  // 0: the time limit
    int exitCode;
  };
  for (Case c : {Case{"SIGINT", SIGINT, 130}, Case{"SIGTERM", SIGTERM, 143}, Case{"SIGHUP", SIGHUP, 129},
                 Case{"SIGQUIT", SIGQUIT, 131}, Case{"time limit", 0, 124}}) {
    SCOPED_TRACE(c.name);
    StagingProgram program;
    if (c.signal != 0) {
      program.during = [&c] {
        kill(getpid(), c.signal);
        // The watcher thread takes it while the emulated clock stands still.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      };
    }
    std::ofstream(File("KEPT.DAT")) << "the user's";
    testing::internal::CaptureStderr();
    int exitCode =
        host::RunHeadless(testing_support::GoodHeadlessOptions({"--until", "0.8", "--audio", File("run.wav").string(),
                                                                "--at", "end:state=" + File("end.json").string()}),
                          program, {});
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(exitCode, c.exitCode);
    EXPECT_FALSE(std::filesystem::exists(File("STAGED.TMP")));
    EXPECT_TRUE(std::filesystem::exists(File("KEPT.DAT")));
    testing_support::WavFile wav = testing_support::ReadWav(File("run.wav"));
    ASSERT_TRUE(wav.read);
    double seconds = static_cast<double>(wav.samples.size()) / 2 / pc::OplSampleRate;
    // A signal is taken at the 300 ms wait's end, which starts once the create's disk time is past.
    double signalled = 0.3 + static_cast<double>(pc::disk_time::CallTime(0)) / 1e9;
    EXPECT_NEAR(seconds, c.signal != 0 ? signalled : 0.8, 0.002);
    EXPECT_EQ(std::filesystem::exists(File("end.json")), c.signal == 0) << "a signal's stop is no end";
    std::filesystem::remove(File("end.json"));
  }
  // Ended by the program itself (a runtime error), the run keeps what the program wrote, as DOS.
  StagingProgram failing;
  failing.exitCode = 101;
  EXPECT_EQ(host::RunHeadless(testing_support::GoodHeadlessOptions({}), failing, {}), 101);
  EXPECT_TRUE(std::filesystem::exists(File("STAGED.TMP")));
}

// A capture that cannot be written gives one line and no file, the run goes on to its end, and
// the exit code is the program's own, or 1 where the program's is 0.
TEST_F(InFolder, ACaptureThatCannotBeWrittenIsReportedAndLeavesNoFile) {
  std::filesystem::create_directory(File("mode"));
  for (int programExit : {0, 3}) {
    SCOPED_TRACE(programExit);
    StagingProgram program;
    program.exitCode = programExit;
    // A capture into a folder that went away during the run fails as /dev/full would.
    program.during = [this] { std::filesystem::remove(File("mode")); };
    testing::internal::CaptureStderr();
    int exitCode =
        host::RunHeadless(testing_support::GoodHeadlessOptions({"--at", "0.5:text=" + File("mode/a.txt").string(),
                                                                "--at", "end:state=" + File("mode/end.json").string(),
                                                                "--at", "end:text=" + File("end.txt").string()}),
                          program, {});
    std::string error = testing::internal::GetCapturedStderr();
    EXPECT_EQ(exitCode, programExit == 0 ? 1 : programExit);
    EXPECT_EQ(OwnLines(error), 2) << error;
    EXPECT_NE(error.find("cannot write " + File("mode/a.txt").string() + ": "), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::exists(File("end.txt"))) << "the captures after a failed one are made";
    std::filesystem::create_directory(File("mode"));
  }
  // A device under the name is never replaced, and nothing half-written is left beside it.
  ASSERT_EQ(symlink("/dev/full", File("full.png").c_str()), 0);
  host::RgbaImage image;
  image.Resize(16, 16);
  EXPECT_THROW(host::SavePng(File("full.png"), image), std::runtime_error);
  EXPECT_THROW(host::SaveText(File("full.png"), "text"), std::runtime_error);
  struct stat device {};
  EXPECT_TRUE(stat("/dev/full", &device) == 0 && S_ISCHR(device.st_mode));
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos) << entry.path();
  }
}

// Every file a run is asked to write is checked before anything runs: one line, exit code 2.
TEST_F(InFolder, CapturesThatCannotBeWrittenAreRefusedBeforeTheRun) {
  std::filesystem::create_directory(File("locked"));
  chmod(File("locked").c_str(), 0555);
  std::filesystem::create_directory(File("taken.json"));
  ASSERT_EQ(symlink("/dev/full", File("full.png").c_str()), 0);
  std::vector<std::vector<std::string>> cases = {
      {"--audio", File("none/run.wav").string()},
      {"--at", "1:shot=" + File("none/a.png").string()},
      {"--at", "mode:text=" + File("none{n}/a.txt").string()},
      {"--at", "end:state=" + File("taken.json").string()},
      {"--at", "1:shot=" + File("full.png").string()},
      {"--at", "1:text=" + File(std::string(100'000, 'x') + ".txt").string()},  // quoted cut short
  };
  if (geteuid() != 0) cases.push_back({"--at", "1:text=" + File("locked/a.txt").string()});
  for (const std::vector<std::string>& arguments : cases) {
    SCOPED_TRACE(arguments.back().substr(0, 100));
    bool ran = false;
    testing::internal::CaptureStderr();
    int exitCode = host::RunHeadless(testing_support::GoodHeadlessOptions(arguments), [&ran] { ran = true; }, {});
    std::string error = testing::internal::GetCapturedStderr();
    EXPECT_EQ(exitCode, 2);
    EXPECT_FALSE(ran);
    EXPECT_EQ(OwnLines(error), 1) << error;
    EXPECT_EQ(error.rfind("nightferry: cannot write ", 0), 0u) << error.substr(0, 300);
    EXPECT_LT(error.size(), 300u);
  }
  EXPECT_TRUE(std::filesystem::is_empty(File("locked")));
  chmod(File("locked").c_str(), 0755);
}

// Motion far beyond the driver's range, either way and twice over, leaves the mouse at its edge.
TEST(MouseMotion, HugeMotionClampsAtTheEdges) {
  for (int sign : {1, -1}) {
    SCOPED_TRACE(sign);
    testing_support::TestMachine machine;
    pc::InputEvent motion;
    motion.kind = pc::InputEvent::Kind::MouseMotion;
    motion.dx = motion.dy = sign > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    machine->PostInput(motion);
    machine->PostInput(motion);
    machine->WaitFor(20'000'000);  // past the next refresh, where posted input arrives
    EXPECT_EQ(machine->MouseX(), sign > 0 ? 639 : 0);
    EXPECT_EQ(machine->MouseY(), sign > 0 ? 199 : 0);
  }
  host::ParsedOptions parsed = host::ParseOptions({"--headless", "--at", "1:mouse=2147483647,-2147483648"});
  ASSERT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.options.actions[0].dx, std::numeric_limits<int>::max());
}

TEST(Options, AnErrorLineQuotesABadValueCutShort) {
  std::string huge(100'000, 'x');
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{huge},
                                                    {"--at", huge},
                                                    {"--at", "1:key=" + huge},
                                                    {"--at", huge + ":key=a"},
                                                    {"--at", "1:" + huge + "=a"}}) {
    host::ParsedOptions parsed = host::ParseOptions(arguments);
    EXPECT_LT(parsed.error.size(), 200u) << parsed.error.substr(0, 300);
    EXPECT_NE(parsed.error.find("xxx..."), std::string::npos) << parsed.error.substr(0, 300);
  }
}

}  // namespace
