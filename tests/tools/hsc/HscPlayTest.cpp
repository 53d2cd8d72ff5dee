// `nightferry-hsc play` under a terminal: a tmux pane of its own, with SDL's dummy sound
// device, which takes the samples at the real pace.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

#include "support/ChildProcess.h"
#include "support/Files.h"

namespace {

const std::filesystem::path Tool = std::filesystem::path(NIGHTFERRY_BINARY_DIR) / "tools/hsc/nightferry-hsc";
const std::filesystem::path Song = std::filesystem::path(NIGHTFERRY_SOURCE_DIR) / "src/intro/assets/song.hsc";

struct Status {
  int position = 0, orders = 0, pattern = -1, row = -1, speed = 0;
  double seconds = -1;
  bool paused = false;
};

// A tmux server of the test's own, with one pane that runs a command and then records its
// exit code.
class Pane {
 public:
  explicit Pane(const std::string& command) : socket("nightferry-test-" + std::to_string(::getpid())) {
    // The pane's shell runs the command, then keeps its exit code where the test can read it.
    std::string shell = command + "; echo $? > '" + (folder.Path() / "exit").string() + "'; sleep 60";
    Tmux({"new-session", "-d", "-x", "120", "-y", "5", shell});
  }
  ~Pane() { Tmux({"kill-server"}); }

  void Send(const std::string& keys) { Tmux({"send-keys", keys}); }

  std::string Screen() { return Tmux({"capture-pane", "-p"}); }

  // The status line as it reads now, once one shows.
  std::optional<Status> WaitForStatus() {
    for (int attempt = 0; attempt < 100; ++attempt) {
      Status status;
      std::string screen = Screen();
      // Under a shell the line follows its prompt and command.
      std::size_t line = screen.rfind("order ");
      int tenths = 0, minutes = 0, wholeSeconds = 0;
      if (line != std::string::npos &&
          std::sscanf(screen.c_str() + line, "order %d/%d pattern %d row %d speed %d %d:%d.%d", &status.position,
                      &status.orders, &status.pattern, &status.row, &status.speed, &minutes, &wholeSeconds,
                      &tenths) == 8) {
        status.seconds = minutes * 60 + wholeSeconds + tenths / 10.0;
        status.paused = screen.find("[paused]") != std::string::npos;
        return status;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
  }

  // The command's exit code once it has ended.
  std::optional<int> WaitForExit() {
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string code = testing_support::ReadFile(folder.Path() / "exit");
      if (!code.empty()) return std::stoi(code);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
  }

 private:
  std::string Tmux(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"-L", socket});
    testing_support::ToolRun ran = testing_support::RunTool("tmux", arguments);
    EXPECT_EQ(ran.exitCode, 0) << testing::PrintToString(arguments) << ": " << ran.errors;
    return ran.out;
  }

  testing_support::TempFolder folder;
  std::string socket;
};

std::string PlayCommand(const std::string& more) {
  return "SDL_AUDIODRIVER=dummy '" + Tool.string() + "' play '" + Song.string() + "'" + more;
}

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The line shows where the song is and goes on with it; space holds it and lets it go on; q quits.
TEST(HscPlay, StatusLineFollowsTheSongPausesAndQuits) {
  Pane pane(PlayCommand(""));
  ASSERT_TRUE(pane.WaitForStatus()) << pane.Screen();
  Sleep(300);  // past the first row, which sets the song's speed
  std::optional<Status> first = pane.WaitForStatus();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->orders, 21);
  EXPECT_EQ(first->position, 1);
  EXPECT_EQ(first->pattern, 0);
  EXPECT_EQ(first->speed, 3);
  Sleep(600);
  std::optional<Status> later = pane.WaitForStatus();
  ASSERT_TRUE(later);
  EXPECT_GT(later->seconds, first->seconds);
  EXPECT_GT(later->row, first->row);
  EXPECT_FALSE(later->paused);
  // About 6 rows a second at 3 ticks a row.
  EXPECT_NEAR(later->row - first->row, (later->seconds - first->seconds) * 18.2 / 3, 2);

  pane.Send("Space");
  Sleep(300);
  std::optional<Status> held = pane.WaitForStatus();
  Sleep(500);
  std::optional<Status> stillHeld = pane.WaitForStatus();
  ASSERT_TRUE(held && stillHeld);
  EXPECT_TRUE(held->paused);
  EXPECT_EQ(stillHeld->seconds, held->seconds);
  EXPECT_EQ(stillHeld->row, held->row);

  pane.Send("Space");
  Sleep(500);
  std::optional<Status> resumed = pane.WaitForStatus();
  ASSERT_TRUE(resumed);
  EXPECT_FALSE(resumed->paused);
  EXPECT_GT(resumed->seconds, held->seconds);

  pane.Send("q");
  EXPECT_EQ(pane.WaitForExit(), 0);
}

// Ctrl+Z stops the play and gives the shell its prompt; `fg` goes on with single keys at once, not
// with the line mode the shell left the terminal in.
TEST(HscPlay, CtrlZStopsThePlayAndFgTakesKeysAgain) {
  Pane pane("PS1='$ ' bash --norc --noprofile -i");
  pane.Send(PlayCommand(""));
  pane.Send("Enter");
  ASSERT_TRUE(pane.WaitForStatus()) << pane.Screen();
  pane.Send("C-z");
  Sleep(300);
  EXPECT_NE(pane.Screen().find("Stopped"), std::string::npos) << pane.Screen();

  pane.Send("fg");
  pane.Send("Enter");
  Sleep(300);
  pane.Send("Space");
  Sleep(300);
  std::optional<Status> held = pane.WaitForStatus();
  ASSERT_TRUE(held) << pane.Screen();
  EXPECT_TRUE(held->paused) << pane.Screen();

  pane.Send("q");
  Sleep(300);
  pane.Send("exit $?");
  pane.Send("Enter");
  EXPECT_EQ(pane.WaitForExit(), 0) << pane.Screen();
}

TEST(HscPlay, CtrlCAndEscapeStopAndTheEndOfTheLengthEndsThePlay) {
  struct Case {
    const char* name;
    std::string more, keys;
    int exitCode;
  };
  for (const Case& c :
       {Case{"Ctrl+C", "", "C-c", 130}, Case{"Esc", "", "Escape", 0}, Case{"--seconds 1", " --seconds 1", "", 0}}) {
    SCOPED_TRACE(c.name);
    Pane pane(PlayCommand(c.more));
    ASSERT_TRUE(pane.WaitForStatus()) << pane.Screen();
    if (!c.keys.empty()) pane.Send(c.keys);
    EXPECT_EQ(pane.WaitForExit(), c.exitCode);
  }
}

TEST(HscPlay, WithoutASoundDeviceOneLineAndExitCode1) {
  testing_support::ToolRun ran =
      testing_support::RunTool(Tool, {"play", Song}, {.environment = {"SDL_AUDIODRIVER=none-such"}});
  EXPECT_EQ(ran.exitCode, 1);
  const std::string& error = ran.errors;
  EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
  EXPECT_NE(error.find("no sound device"), std::string::npos) << error;
}

// A pseudo-terminal of the test's own, which a child takes as its controlling terminal, its
// standard input and output; the test types into it, reads what it shows, and can hang it up.
class PseudoTerminal {
 public:
  PseudoTerminal() : master(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC)) {
    EXPECT_TRUE(master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0);
    slaveName = ::ptsname(master);
    slave = ::open(slaveName.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    EXPECT_GE(slave, 0);
  }
  ~PseudoTerminal() {
    HangUp();
    ::close(slave);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  // In the child, before its exec: this as its standard input and output and, in a session of
  // its own, as its controlling terminal, which sends it SIGHUP when it hangs up.
  bool TakeInChild(bool controlling) const {
    if (controlling && ::setsid() < 0) return false;
    int terminal = ::open(slaveName.c_str(), O_RDWR | (controlling ? 0 : O_NOCTTY));
    return terminal >= 0 && (!controlling || ::ioctl(terminal, TIOCSCTTY, 0) == 0) &&
           ::dup2(terminal, STDIN_FILENO) >= 0 && ::dup2(terminal, STDOUT_FILENO) >= 0 && ::close(terminal) == 0;
  }
  // Reads what the child shows until `text` appears, for at most 10 s.
  bool WaitToShow(const std::string& text) {
    std::string shown;
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         std::chrono::steady_clock::now() < end;) {
      pollfd output{master, POLLIN, 0};
      if (::poll(&output, 1, 100) <= 0) continue;
      char chunk[512];
      ssize_t got = ::read(master, chunk, sizeof chunk);
      if (got <= 0) return false;
      shown.append(chunk, static_cast<std::size_t>(got));
      if (shown.find(text) != std::string::npos) return true;
    }
    return false;
  }
  void Type(char key) { EXPECT_EQ(::write(master, &key, 1), 1); }
  void HangUp() {
    if (master >= 0) ::close(master);
    master = -1;
  }
  tcflag_t LocalModes() const {
    termios settings{};
    EXPECT_EQ(::tcgetattr(slave, &settings), 0);
    return settings.c_lflag;
  }

 private:
  int master;
  int slave = -1;  // kept open, so that the terminal's settings can be read after the child
  std::string slaveName;
};

// However the play ends, the terminal is as it found it: line editing and echo back on. A
// terminal that hangs up ends the play as its SIGHUP would, also where that signal is ignored
// (nohup) or never comes (a terminal the play reads but that is not its own): nothing is left
// spinning on a terminal that is gone.
TEST(HscPlay, EveryWayOutLeavesTheTerminalAsItWasAndAHangUpStopsThePlay) {
  enum class Way { Controlling, HangUpSignalIgnored, ReadOnly };
  struct Case {
    const char* name;
    char key;  // typed once the status shows; 0: the terminal hangs up instead
    Way way;
    int exitCode;
  };
  for (const Case& c : {Case{"q", 'q', Way::Controlling, 0}, Case{"Ctrl+\\", '\x1c', Way::Controlling, 131},
                        Case{"Ctrl+C", '\x03', Way::Controlling, 130}, Case{"a hang-up", 0, Way::Controlling, 129},
                        Case{"a hang-up under nohup", 0, Way::HangUpSignalIgnored, 129},
                        Case{"a hang-up of a terminal not its own", 0, Way::ReadOnly, 129}}) {
    SCOPED_TRACE(c.name);
    PseudoTerminal terminal;
    const tcflag_t before = terminal.LocalModes();
    ASSERT_EQ(before & (ICANON | ECHO), tcflag_t{ICANON | ECHO});
    testing_support::Child child(Tool, {"play", Song},
                                 {.environment = {"SDL_AUDIODRIVER=dummy"}, .prepare = [&terminal, &c] {
                                    ::alarm(60);  // a play left spinning fails the case, not the test run
                                    if (c.way == Way::HangUpSignalIgnored) std::signal(SIGHUP, SIG_IGN);
                                    return terminal.TakeInChild(c.way != Way::ReadOnly);
                                  }});
    ASSERT_TRUE(terminal.WaitToShow("order "));
    if (c.key != 0) {
      terminal.Type(c.key);
    } else {
      terminal.HangUp();
    }
    testing_support::ToolRun ran = child.Wait();
    EXPECT_EQ(ran.exitCode, c.exitCode) << ran.errors;
    EXPECT_EQ(ran.errors, "");
    if (c.key != 0) {
      EXPECT_EQ(terminal.LocalModes(), before);
    }
  }
}

}  // namespace
