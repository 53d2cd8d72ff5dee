#pragma once
#include <optional>

#include <termios.h>

namespace hsc_tool {

// Standard input as single key presses, without echo, while this lives, when it is a terminal.
// Ctrl+C still raises SIGINT; Ctrl+Z stops the play with the terminal as it was.
class KeyInput {
 public:
  KeyInput();
  ~KeyInput();
  KeyInput(const KeyInput&) = delete;
  KeyInput& operator=(const KeyInput&) = delete;

  // Waits up to `timeoutMs` for a key; none when no key came, or a signal did, or the terminal
  // has hung up.
  std::optional<char> Next(int timeoutMs);
  // Whether the terminal has gone (its window closed, the connection dropped): no key comes any
  // more, and without a SIGHUP (ignored, as under nohup) only this tells.
  bool HungUp() const { return hungUp; }

 private:
  std::optional<termios> saved;
  bool hungUp = false;
};

}  // namespace hsc_tool
