#pragma once
#include <optional>
#include <string_view>

#include "pc/Keyboard.h"

namespace host {

// A key pressed on the page, as the browser's KeyboardEvent tells it: the key's place on the
// keyboard (`code`, the same whatever the layout) and the modifiers and locks.
struct PageKeyPress {
  std::string_view code;
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool capsLock = false;
  bool numLock = false;
  bool repeat = false;  // held down: it comes again at the host's rate
};

// Alt+Enter and F11 toggle fullscreen, Ctrl+F5 saves the screen, as in the window: they are the
// page's and never reach the program.
bool IsFullscreenToggle(const PageKeyPress& key);
bool IsShotHotkey(const PageKeyPress& key);

// What a US PC keyboard's BIOS stores for the key at that place, as the window gives it:
// shifted and control forms, Caps Lock on letters, the keypad by Num Lock, Ctrl+Pause and
// Ctrl+ScrollLock as Ctrl-Break. Nothing for keys the BIOS ignores.
std::optional<pc::KeyStroke> BiosKeyStrokeFor(const PageKeyPress& key);

}  // namespace host
