// The program under hostile limits, closed pipes, links and shared names, driven from outside:
// every failure says one line and loses nothing else.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <memory>

#include "host/run/Options.h"
#include "host/run/ScriptFile.h"
#include "support/ChildProcess.h"
#include "support/Files.h"
#include "support/WavFile.h"
#include "support/XvfbServer.h"

using testing_support::Child;
using testing_support::ChildSetup;
using testing_support::FolderNames;
using testing_support::ProgramPath;
using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::ToolRun;
using namespace std::string_literals;

namespace {

// Long enough for any of these runs; a run that hangs is killed and fails its test.
constexpr std::chrono::seconds Patience(60);

const std::vector<std::string> WindowEnvironment = {"SDL_AUDIODRIVER=dummy"};

int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

std::function<bool()> Limit(int resource, rlim_t value) {
  return [resource, value] {
    rlimit limit{value, value};
    return setrlimit(resource, &limit) == 0;
  };
}

// A folder that the ordinary user of BecomeOrdinaryUser may write in.
void HandToOrdinaryUser(const std::filesystem::path& folder) {
  if (geteuid() == 0) {
    ASSERT_EQ(chown(folder.c_str(), testing_support::OrdinaryUser, testing_support::OrdinaryGroup), 0);
  }
}

// Too few file descriptors or threads: one line, exit code 1, no hang (the stop signals' watcher
// is always ended) and nothing left, on both front ends.
TEST(Limits, TooFewFilesOrThreadsGiveOneLineAndLeaveNothing) {
  testing_support::XvfbServer xvfb;
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::function<bool()> prepare;
  };
  auto ordinaryWithOneProcess = [] { return testing_support::BecomeOrdinaryUser() && Limit(RLIMIT_NPROC, 1)(); };
  const std::vector<std::string> headless = {"--headless", "--until", "1", "--audio", "a.wav", "--opl", "o.vgm"};
  const std::vector<std::string> window = {"--until", "1", "--audio", "a.wav", "--record", "r.txt"};
  const Case cases[] = {
      {"ulimit -n 5, headless", headless, Limit(RLIMIT_NOFILE, 5)},
      {"ulimit -n 5, window", window, Limit(RLIMIT_NOFILE, 5)},
      {"ulimit -n 8, window", window, Limit(RLIMIT_NOFILE, 8)},
      {"ulimit -u 1, headless", headless, ordinaryWithOneProcess},
      {"ulimit -u 1, window", window, ordinaryWithOneProcess},
  };
  std::vector<std::string> environment = WindowEnvironment;
#ifdef __SANITIZE_ADDRESS__
  // The sanitizers' runtime needs file descriptors of its own for its checks, and a thread for
  // the leak check at the exit: under these limits it would fail itself.
  environment.push_back("ASAN_OPTIONS=detect_leaks=0");
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
#ifdef __SANITIZE_ADDRESS__
    if (std::string(c.name).starts_with("ulimit -n")) continue;
#endif
    TempFolder folder;
    HandToOrdinaryUser(folder.Path());
    Child run(ProgramPath(), c.arguments, {.folder = folder.Path(), .environment = environment, .prepare = c.prepare});
    ToolRun end = run.Wait(Patience);
    EXPECT_EQ(end.exitCode, 1) << end.errors;
    EXPECT_EQ(Lines(end.errors), 1) << end.errors;
    EXPECT_EQ(end.errors.rfind("nightferry: ", 0), 0u) << end.errors;
    EXPECT_EQ(FolderNames(folder.Path()), std::set<std::string>{});
  }
}

// A pipe closed by its reader stops the run as a signal does: exit code 141, no line of its
// own, the other captures complete up to the stop, and neither a staged song nor a temporary
// left behind. Standard output closed while a WAV streams to it, during the song's staging; or
// standard error closed when a capture's failure is to be said on it.
TEST(Limits, AClosedPipeStopsTheRunAsASignalDoes) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::function<bool()> prepare;
    std::set<std::string> kept;
    bool wavUpToTheStop;  // b.wav holds the sound up to the stop, past what the reader took and short of the end
  };
  auto closedErrors = [] {
    int ends[2];
    if (pipe(ends) != 0) return false;
    close(ends[0]);
    return dup2(ends[1], STDERR_FILENO) == STDERR_FILENO && Limit(RLIMIT_FSIZE, 150'000)();
  };
  // The reader takes 9 s of sound, and goes while the song is being staged (9 s to 10.6 s); the
  // stop comes a moment later, when the signals' watcher has passed it on.
  const std::string readSomeOfIt = "\"$0\" \"$@\" | head -c 1800000 > /dev/null; exit \"${PIPESTATUS[0]}\"";
  const Case cases[] = {
      {"standard output",
       {"-c", readSomeOfIt, ProgramPath().string(), "--headless", "--until", "14", "--audio", "-", "--audio", "b.wav",
        "--opl", "o.vgm", "--at", "end:text=t.txt"},
       {},
       {"b.wav", "o.vgm"},
       true},
      {"standard error",
       {"-c", "exec \"$0\" \"$@\"", ProgramPath().string(), "--headless", "--until", "12", "--audio", "big.wav",
        "--opl", "o.vgm"},
       closedErrors,
       {"o.vgm"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    Child run("bash", c.arguments, {.folder = folder.Path(), .prepare = c.prepare});
    ToolRun end = run.Wait(Patience);
    EXPECT_EQ(end.exitCode, 141);
    EXPECT_EQ(end.errors, "");
    EXPECT_EQ(FolderNames(folder.Path()), c.kept);
    if (c.wavUpToTheStop) {
      testing_support::WavFile sound = testing_support::ReadWav(folder.Path() / "b.wav");
      ASSERT_TRUE(sound.read);
      double seconds = static_cast<double>(sound.samples.size()) / 2 / 49'716;
      EXPECT_GT(seconds, 1'800'000 / 4 / 49'716.0);
      EXPECT_LT(seconds, 14);
    }
  }
}

// A video that fills a small disk (a 2.6 MB file system of the test's own, the run's folder)
// stops first, and in the room it leaves the sound, the register log and a shot beside it
// complete while the run goes on to its time limit, the staged song gone.
TEST(Limits, AVideoThatFillsTheDiskStopsFirstAndTheOthersComplete) {
  if (testing_support::RunTool("unshare", {"--map-root-user", "--mount", "true"}).exitCode != 0) {
    GTEST_SKIP() << "no mount namespace of the test's own";
  }
  TempFolder folder;
  std::filesystem::create_directory(folder.Path() / "small");
  std::filesystem::create_directory(folder.Path() / "kept");
  // What the small disk held at the end is copied out before it goes with its namespace.
  const std::string onASmallDisk =
      "mount -t tmpfs -o size=2600k tmpfs small && cd small && \"$0\" \"$@\"; code=$?; cp -a ./. ../kept/; "
      "exit $code";
  ToolRun end =
      Child("unshare",
            {"--map-root-user", "--mount", "bash", "-c", onASmallDisk, ProgramPath().string(), "--headless", "--until",
             "12", "--video", "v.mkv", "--audio", "a.wav", "--opl", "o.vgm", "--at", "11:shot43=s.png"},
            {.folder = folder.Path()})
          .Wait(Patience);
  EXPECT_EQ(end.exitCode, 124) << end.errors;
  EXPECT_EQ(end.errors,
            "nightferry: cannot write v.mkv: No space left on device\n"
            "nightferry: the program was still running at 12.000 s; stopped\n");
  EXPECT_EQ(FolderNames(folder.Path() / "kept"), (std::set<std::string>{"a.wav", "o.vgm", "s.png"}));
  EXPECT_EQ(testing_support::ReadWav(folder.Path() / "kept" / "a.wav").samples.size(), 2u * 12 * 49'716);
}

// The window's record on a full disk (a file-size limit that only the record outgrows): it stops
// with one line and keeps every whole line, so that it replays; the run and the other captures
// go on to the time limit.
TEST(Limits, ARecordOnAFullDiskKeepsItsWholeLinesAndTheRunGoesOn) {
  testing_support::XvfbServer xvfb;
  TempFolder folder;
  std::ofstream script(folder.Path() / "inputs.txt");
  for (int input = 0; input < 200; ++input) script << 0.5 + input * 0.01 << ":mouse=1,-1\n";
  script.close();
  ToolRun end =
      Child(ProgramPath(),
            {"--until", "3", "--script", "inputs.txt", "--record", "r.txt", "--opl", "o.vgm", "--at", "end:text=t.txt"},
            {.folder = folder.Path(), .environment = WindowEnvironment, .prepare = Limit(RLIMIT_FSIZE, 3000)})
          .Wait(Patience);
  EXPECT_EQ(end.exitCode, 124) << end.errors;
  EXPECT_EQ(end.errors,
            "nightferry: cannot write r.txt: File too large\n"
            "nightferry: the program was still running at 3.000 s; stopped\n");
  std::string record = ReadFile(folder.Path() / "r.txt");
  EXPECT_GT(record.size(), 2000u);
  EXPECT_TRUE(record.ends_with(":mouse=1,-1\n")) << record.substr(record.size() - 40);
  host::HostOptions replayed;
  EXPECT_EQ(host::ReadScript(folder.Path() / "r.txt", replayed), "");
  EXPECT_GT(replayed.actions.size(), 50u);
  EXPECT_EQ(FolderNames(folder.Path()), (std::set<std::string>{"inputs.txt", "o.vgm", "r.txt", "t.txt"}));
}

// Before anything runs: two captures of one name are refused with exit code 2, and a window that
// finds no display says so in the program's own line alone; neither touches an earlier file.
TEST(Limits, SharedNamesAndNoDisplayLeaveEarlierFilesAlone) {
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    int exitCode;
    std::string error;
  };
  const std::vector<std::string> noDisplay = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
  const std::vector<std::string> deadDisplay = {"DISPLAY=:9999", "XDG_RUNTIME_DIR", "WAYLAND_DISPLAY",
                                                "SDL_VIDEODRIVER"};
  const Case cases[] = {
      {{"--record", "old.txt"}, noDisplay, 1, "nightferry: no display to open the window on ("},
      {{"--record", "old.txt"}, deadDisplay, 1, "nightferry: no display to open the window on ("},
      {{"--record", "old.wav", "--audio", "old.wav"}, {}, 2, "nightferry: two captures are named old.wav\n"},
      {{"--headless", "--audio", "old.wav", "--audio", "./old.wav"},
       {},
       2,
       "nightferry: two captures are named ./old.wav\n"},
      {{"--headless", "--at", "1:text=a.txt", "--at", "end:text=sub/../a.txt"},
       {},
       2,
       "nightferry: two captures are named sub/../a.txt\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    TempFolder folder;
    std::filesystem::create_directory(folder.Path() / "sub");
    std::ofstream(folder.Path() / "old.txt") << "an earlier record\n";
    std::ofstream(folder.Path() / "old.wav") << "an earlier sound\n";
    ToolRun end =
        testing_support::RunTool(ProgramPath(), c.arguments, {.folder = folder.Path(), .environment = c.environment});
    EXPECT_EQ(end.exitCode, c.exitCode);
    EXPECT_EQ(end.errors.rfind(c.error, 0), 0u) << end.errors;
    EXPECT_EQ(Lines(end.errors), 1) << end.errors;
    EXPECT_EQ(ReadFile(folder.Path() / "old.txt"), "an earlier record\n");
    EXPECT_EQ(ReadFile(folder.Path() / "old.wav"), "an earlier sound\n");
    EXPECT_EQ(FolderNames(folder.Path()), (std::set<std::string>{"old.txt", "old.wav", "sub"}));
  }
}

// As an ordinary user, a capture over another's file in a sticky folder (/tmp) could never be
// renamed into place: refused before the run, with exit code 2, the files untouched. A new file
// there, or one's own, is written.
TEST(Limits, AnothersFileInAStickyFolderIsRefusedBeforeTheRun) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to make a file of another user's";
  TempFolder folder;
  ASSERT_EQ(chmod(folder.Path().c_str(), 01777), 0);
  std::ofstream(folder.Path() / "root.wav") << "root's";
  std::ofstream(folder.Path() / "root.mkv") << "root's";
  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
    std::string error;
  };
  const Case cases[] = {
      {{"--video", "root.mkv", "--audio", "new.wav"},
       2,
       "nightferry: cannot write root.mkv: Operation not permitted\n"},
      {{"--audio", "root.wav"}, 2, "nightferry: cannot write root.wav: Operation not permitted\n"},
      {{"--audio", "new.wav", "--opl", "new.vgm"},
       124,
       "nightferry: the program was still running at 1.000 s; stopped\n"},
      {{"--audio", "new.wav"}, 124, "nightferry: the program was still running at 1.000 s; stopped\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[1]);
    std::vector<std::string> arguments = {"--headless", "--until", "1"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    ToolRun end = testing_support::RunTool(ProgramPath(), arguments,
                                           {.folder = folder.Path(), .prepare = testing_support::BecomeOrdinaryUser});
    EXPECT_EQ(end.exitCode, c.exitCode);
    EXPECT_EQ(end.errors, c.error);
    EXPECT_EQ(ReadFile(folder.Path() / "root.wav"), "root's");
    EXPECT_EQ(ReadFile(folder.Path() / "root.mkv"), "root's");
  }
  EXPECT_EQ(FolderNames(folder.Path()), (std::set<std::string>{"new.vgm", "new.wav", "root.mkv", "root.wav"}));
}

// A temporary that a dead run left (SIGKILL, a crash) is removed by the next run that writes that
// name; a live run's, and other names', stay.
TEST(Limits, TheNextRunOfANameRemovesTheTemporariesOfDeadRuns) {
  TempFolder folder;
  pid_t gone = fork();
  if (gone == 0) _exit(0);
  ASSERT_GT(gone, 0);
  ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
  std::string dead = std::to_string(gone), alive = std::to_string(getpid());
  for (const std::string& name : {".a.wav." + dead + "-0.part", ".a.wav." + dead + "-17.part",
                                  ".a.wav." + alive + "-3.part", ".b.wav." + dead + "-0.part", ".a.wav.x-0.part"s}) {
    std::ofstream(folder.Path() / name) << "left";
  }
  ToolRun end = testing_support::RunTool(ProgramPath(), {"--headless", "--until", "1", "--audio", "a.wav"},
                                         {.folder = folder.Path()});
  EXPECT_EQ(end.exitCode, 124) << end.errors;
  EXPECT_EQ(FolderNames(folder.Path()), (std::set<std::string>{"a.wav", ".a.wav." + alive + "-3.part",
                                                               ".b.wav." + dead + "-0.part", ".a.wav.x-0.part"}));
}

}  // namespace
