#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <memory>
#include <thread>

#include "pc/Time.h"
#include "support/ChildProcess.h"
#include "support/Files.h"
#include "support/WavFile.h"
#include "support/XvfbServer.h"

using testing_support::Child;
using testing_support::ProgramPath;
using testing_support::TempFolder;
using testing_support::ToolRun;

namespace {

const std::vector<std::string> UntilTheScene = {"--headless", "--time-of-day", "22:10:00.00", "--until", "10"};

std::vector<std::string> With(std::vector<std::string> arguments, const std::vector<std::string>& more) {
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

// Runs in one folder never see each other's staged song: each one sounds as it would alone.
TEST(Process, ParallelRunsInOneFolderEachStageTheirOwnSong) {
  TempFolder folder;
  constexpr int Runs = 12;
  std::vector<std::unique_ptr<Child>> children;
  for (int run = 0; run < Runs; ++run) {
    std::filesystem::path wav = folder.Path() / ("run" + std::to_string(run) + ".wav");
    children.push_back(std::make_unique<Child>(ProgramPath(), With(UntilTheScene, {"--audio", wav.string()}),
                                               testing_support::ChildSetup{.folder = folder.Path()}));
  }
  std::vector<std::int16_t> first;
  for (int run = 0; run < Runs; ++run) {
    ToolRun end = children[run]->Wait();
    EXPECT_EQ(end.exitCode, 124) << end.errors;
    EXPECT_EQ(end.errors, "nightferry: the program was still running at 10.000 s; stopped\n");
    testing_support::WavFile wav = testing_support::ReadWav(folder.Path() / ("run" + std::to_string(run) + ".wav"));
    ASSERT_TRUE(wav.read);
    if (run == 0) first = wav.samples;
    EXPECT_TRUE(wav.samples == first) << "run " << run << " sounds different";
  }
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "TeMP.FLi"));
}

// Where the run starts matters, not how its folder is named: a folder deeper than PATH_MAX
// works, and one deleted before the start gives DOS's "path not found", not an abort.
TEST(Process, TheFolderIsTheOneTheRunStartedIn) {
  TempFolder folder;
  auto intoDeepFolder = [&folder] {
    if (chdir(folder.Path().c_str()) != 0) return false;
    std::string step(200, 'd');
    for (int depth = 0; depth < 30; ++depth) {  // 6,000 characters and more
      if (mkdir(step.c_str(), 0755) != 0 || chdir(step.c_str()) != 0) return false;
    }
    return true;
  };
  ToolRun deep = testing_support::RunTool(ProgramPath(), UntilTheScene, {.prepare = intoDeepFolder});
  EXPECT_EQ(deep.exitCode, 124) << deep.errors;

  auto intoDeletedFolder = [&folder] {
    std::filesystem::path gone = folder.Path() / "gone";
    return mkdir(gone.c_str(), 0755) == 0 && chdir(gone.c_str()) == 0 && rmdir(gone.c_str()) == 0;
  };
  // Both front ends alike: the window too runs the program, which finds no folder.
  testing_support::XvfbServer xvfb;
  std::vector<std::string> inTheWindow(UntilTheScene.begin() + 1, UntilTheScene.end());
  for (const std::vector<std::string>& arguments : {UntilTheScene, inTheWindow}) {
    SCOPED_TRACE(arguments[0]);
    ToolRun deleted = testing_support::RunTool(
        ProgramPath(), arguments, {.environment = {"SDL_AUDIODRIVER=dummy"}, .prepare = intoDeletedFolder});
    EXPECT_EQ(deleted.exitCode, 3) << deleted.errors;
    EXPECT_EQ(deleted.errors.rfind("Runtime error 3 at ", 0), 0u) << deleted.errors;
  }
}

// A file-size limit is a full disk to the program: a short write, runtime error 101, and what it
// wrote stays, as on DOS.
TEST(Process, AFileSizeLimitIsAShortWrite) {
  TempFolder folder;
  std::filesystem::path wav = folder.Path() / "run.wav";
  ToolRun end = testing_support::RunTool(ProgramPath(), With(UntilTheScene, {"--audio", wav.string()}),
                                         {.folder = folder.Path(), .prepare = [] {
                                            rlimit limit{4096, 4096};
                                            return setrlimit(RLIMIT_FSIZE, &limit) == 0;
                                          }});
  EXPECT_EQ(end.exitCode, 101) << end.errors;
  EXPECT_NE(end.errors.find("\nRuntime error 101 at "), std::string::npos) << end.errors;
  EXPECT_EQ(std::filesystem::file_size(folder.Path() / "TeMP.FLi"), 4096u);
  // The sound capture hit the same limit first: one line for it when it did, and no file.
  EXPECT_EQ(end.errors.rfind("nightferry: cannot write " + wav.string() + ": File too large\n", 0), 0u) << end.errors;
  EXPECT_EQ(std::count(end.errors.begin(), end.errors.end(), '\n'), 2) << end.errors;
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1) << "only the staged file";
}

// A video that outgrows the file size limit stops alone: one line, no file, and the run ends at
// its time limit with the sound and the register log whole and no staged song left.
TEST(Process, AVideoPastTheFileSizeLimitStopsAloneAndTheRunGoesOn) {
  TempFolder folder;
  ToolRun end = testing_support::RunTool(
      ProgramPath(), {"--headless", "--until", "12", "--video", "full.mkv", "--audio", "a.wav", "--opl", "o.vgm"},
      {.folder = folder.Path(), .prepare = [] {
         rlimit limit{2500 * 1024, 2500 * 1024};  // ulimit -f 2500
         return setrlimit(RLIMIT_FSIZE, &limit) == 0;
       }});
  EXPECT_EQ(end.exitCode, 124) << end.errors;
  EXPECT_EQ(end.errors,
            "nightferry: cannot write full.mkv: File too large\n"
            "nightferry: the program was still running at 12.000 s; stopped\n");
  EXPECT_EQ(testing_support::FolderNames(folder.Path()), (std::set<std::string>{"a.wav", "o.vgm"}));
  EXPECT_EQ(testing_support::ReadWav(folder.Path() / "a.wav").samples.size(), 2u * 12 * 49'716);
}

// A signal stops the run with 128 + its number, and the sound so far is a whole WAV.
TEST(Process, ASignalLeavesAWholeWav) {
  TempFolder folder;
  std::filesystem::path wav = folder.Path() / "run.wav";
  Child child(ProgramPath(), {"--headless", "--until", "100000", "--audio", wav.string()}, {.folder = folder.Path()});
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  kill(child.Pid(), SIGTERM);
  ToolRun end = child.Wait();
  EXPECT_EQ(end.exitCode, 143) << end.errors;
  testing_support::WavFile sound = testing_support::ReadWav(wav);
  ASSERT_TRUE(sound.read);
  EXPECT_GT(sound.samples.size(), 2u * pc::OplSampleRate);
  // The header counts every sample the file holds.
  EXPECT_LT(std::filesystem::file_size(wav) - sound.samples.size() * 2, 200u);
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "TeMP.FLi"));
}

}  // namespace
