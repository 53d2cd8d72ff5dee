#include "Terminal.h"

#include <poll.h>
#include <unistd.h>

#include <csignal>

namespace hsc_tool {

namespace {
volatile std::sig_atomic_t CaughtSignal = 0;
struct sigaction SavedInterrupt, SavedTerminate;

void Mark(int signal) { CaughtSignal = signal; }
}  // namespace

KeyInput::KeyInput() {
  termios settings;
  if (!::isatty(STDIN_FILENO) || ::tcgetattr(STDIN_FILENO, &settings) != 0) return;
  saved = settings;
  settings.c_lflag &= ~(ICANON | ECHO);
  settings.c_cc[VMIN] = 1;
  settings.c_cc[VTIME] = 0;
  ::tcsetattr(STDIN_FILENO, TCSANOW, &settings);
}

KeyInput::~KeyInput() {
  if (saved) ::tcsetattr(STDIN_FILENO, TCSANOW, &*saved);
}

std::optional<char> KeyInput::Next(int timeoutMs) {
  if (!saved) {
    ::poll(nullptr, 0, timeoutMs);
    return std::nullopt;
  }
  pollfd input{STDIN_FILENO, POLLIN, 0};
  if (::poll(&input, 1, timeoutMs) <= 0) return std::nullopt;
  char key = 0;
  if (::read(STDIN_FILENO, &key, 1) != 1) return std::nullopt;
  return key;
}

StopSignals::StopSignals() {
  CaughtSignal = 0;
  struct sigaction action {};
  action.sa_handler = Mark;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: a wait for a key ends at once
  sigaction(SIGINT, &action, &SavedInterrupt);
  sigaction(SIGTERM, &action, &SavedTerminate);
}

StopSignals::~StopSignals() {
  sigaction(SIGINT, &SavedInterrupt, nullptr);
  sigaction(SIGTERM, &SavedTerminate, nullptr);
}

int StopSignals::Caught() const { return CaughtSignal; }

}  // namespace hsc_tool
