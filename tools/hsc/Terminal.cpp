#include "Terminal.h"

#include <poll.h>
#include <unistd.h>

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

}  // namespace hsc_tool
