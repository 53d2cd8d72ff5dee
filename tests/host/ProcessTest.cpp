#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <thread>

#include "support/ChildRun.h"
#include "support/TestMachine.h"
#include "support/WavFile.h"

using testing_support::ChildEnd;
using testing_support::RunChild;
using testing_support::TempFolder;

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
  std::vector<pid_t> children;
  auto errorFile = [&folder](int run) { return folder.Path() / ("err" + std::to_string(run)); };
  for (int run = 0; run < Runs; ++run) {
    std::filesystem::path wav = folder.Path() / ("run" + std::to_string(run) + ".wav");
    children.push_back(testing_support::StartChild(testing_support::ProgramPath(),
                                                   With(UntilTheScene, {"--audio", wav.string()}),
                                                   [&folder] { return chdir(folder.Path().c_str()) == 0; },
                                                   errorFile(run)));
  }
  std::vector<std::int16_t> first;
  for (int run = 0; run < Runs; ++run) {
    ChildEnd end = testing_support::AwaitChild(children[run], errorFile(run));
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
  ChildEnd deep = RunChild(UntilTheScene, intoDeepFolder);
  EXPECT_EQ(deep.exitCode, 124) << deep.errors;

  auto intoDeletedFolder = [&folder] {
    std::filesystem::path gone = folder.Path() / "gone";
    return mkdir(gone.c_str(), 0755) == 0 && chdir(gone.c_str()) == 0 && rmdir(gone.c_str()) == 0;
  };
  ChildEnd deleted = RunChild(UntilTheScene, intoDeletedFolder);
  EXPECT_EQ(deleted.exitCode, 3) << deleted.errors;
  EXPECT_EQ(deleted.errors.rfind("Runtime error 3 at ", 0), 0u) << deleted.errors;
}

// A file-size limit is a full disk to the program: a short write, runtime error 101, and what it
// wrote stays, as on DOS.
TEST(Process, AFileSizeLimitIsAShortWrite) {
  TempFolder folder;
  std::filesystem::path wav = folder.Path() / "run.wav";
  ChildEnd end = RunChild(With(UntilTheScene, {"--audio", wav.string()}), [&folder] {
    rlimit limit{4096, 4096};
    return chdir(folder.Path().c_str()) == 0 && setrlimit(RLIMIT_FSIZE, &limit) == 0;
  });
  EXPECT_EQ(end.signal, 0);
  EXPECT_EQ(end.exitCode, 101) << end.errors;
  EXPECT_EQ(end.errors.rfind("Runtime error 101 at ", 0), 0u) << end.errors;
  EXPECT_EQ(std::filesystem::file_size(folder.Path() / "TeMP.FLi"), 4096u);
  // The sound capture hit the same limit: one line for it, and no file.
  EXPECT_NE(end.errors.find("\nnightferry: cannot write " + wav.string() + ": "), std::string::npos) << end.errors;
  EXPECT_EQ(std::count(end.errors.begin(), end.errors.end(), '\n'), 2) << end.errors;
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1) << "only the staged file";
}

// A signal stops the run with 128 + its number, and the sound so far is a whole WAV.
TEST(Process, ASignalLeavesAWholeWav) {
  TempFolder folder;
  std::filesystem::path wav = folder.Path() / "run.wav";
  std::filesystem::path errors = folder.Path() / "err";
  pid_t child = testing_support::StartChild(testing_support::ProgramPath(),
                                            {"--headless", "--until", "100000", "--audio", wav.string()},
                                            [&folder] { return chdir(folder.Path().c_str()) == 0; }, errors);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  kill(child, SIGTERM);
  ChildEnd end = testing_support::AwaitChild(child, errors);
  EXPECT_EQ(end.exitCode, 143) << end.errors;
  testing_support::WavFile sound = testing_support::ReadWav(wav);
  ASSERT_TRUE(sound.read);
  EXPECT_GT(sound.samples.size(), 2u * 49'716);
  // The header counts every sample the file holds.
  EXPECT_LT(std::filesystem::file_size(wav) - sound.samples.size() * 2, 200u);
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "TeMP.FLi"));
}

}  // namespace
