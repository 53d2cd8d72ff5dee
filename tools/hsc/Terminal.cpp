#include "Terminal.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace hsc_tool {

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
