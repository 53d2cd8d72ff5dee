#pragma once
#include <optional>

#include <termios.h>

namespace hsc_tool {

// Standard input as single key presses, without echo, while this lives, when it is a terminal.
// Ctrl+C still raises SIGINT.
class KeyInput {
 public:
  KeyInput();
  ~KeyInput();
  KeyInput(const KeyInput&) = delete;
  KeyInput& operator=(const KeyInput&) = delete;

  // Waits up to `timeoutMs` for a key; none when no key came, or a signal did.
  std::optional<char> Next(int timeoutMs);

 private:
  std::optional<termios> saved;
};

}  // namespace hsc_tool
