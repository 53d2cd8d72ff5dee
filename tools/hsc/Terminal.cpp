#include "Terminal.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace hsc_tool {

namespace {

// The terminal as the play found it and as the play sets it, for the handler of Ctrl+Z.
termios foundSettings;
termios playSettings;

// A process in the background that sets the terminal is stopped for it: only the foreground does.
void SetIfInForeground(const termios& settings) {
  if (::tcgetpgrp(STDIN_FILENO) == ::getpgrp()) ::tcsetattr(STDIN_FILENO, TCSANOW, &settings);
}

void HandleStop(int);

void CatchStop() {
  struct sigaction action {};
  action.sa_handler = HandleStop;
  ::sigemptyset(&action.sa_mask);
  ::sigaction(SIGTSTP, &action, nullptr);
}

// Ctrl+Z: the shell gets its terminal back as it was, the play stops, and once continued it takes
// single keys again at once (a shell's `fg` leaves the terminal in line mode).
void HandleStop(int) {
  int savedErrno = errno;
  SetIfInForeground(foundSettings);
  std::signal(SIGTSTP, SIG_DFL);
  sigset_t stop;
  ::sigemptyset(&stop);
  ::sigaddset(&stop, SIGTSTP);
  // Pending while this handler runs; unblocked, it stops the process here until SIGCONT.
  ::raise(SIGTSTP);
  ::pthread_sigmask(SIG_UNBLOCK, &stop, nullptr);
  CatchStop();
  SetIfInForeground(playSettings);
  errno = savedErrno;
}

}  // namespace

KeyInput::KeyInput() {
  termios settings;
  if (!::isatty(STDIN_FILENO) || ::tcgetattr(STDIN_FILENO, &settings) != 0) return;
  saved = settings;
  foundSettings = settings;
  settings.c_lflag &= ~(ICANON | ECHO);
  settings.c_cc[VMIN] = 1;
  settings.c_cc[VTIME] = 0;
  playSettings = settings;
  ::tcsetattr(STDIN_FILENO, TCSANOW, &settings);
  CatchStop();
}

KeyInput::~KeyInput() {
  if (!saved) return;
  std::signal(SIGTSTP, SIG_DFL);
  ::tcsetattr(STDIN_FILENO, TCSANOW, &*saved);
}

std::optional<char> KeyInput::Next(int timeoutMs) {
  if (!saved || hungUp) {
    ::poll(nullptr, 0, timeoutMs);
    return std::nullopt;
  }
  pollfd input{STDIN_FILENO, POLLIN, 0};
  if (::poll(&input, 1, timeoutMs) <= 0) return std::nullopt;
  char key = 0;
  ssize_t got = ::read(STDIN_FILENO, &key, 1);
  if (got == 1) return key;
  // A terminal that hung up reads as its end, or as EIO, at once and for ever after.
  if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) hungUp = true;
  return std::nullopt;
}

}  // namespace hsc_tool
