#pragma once
#include <SDL.h>

#include <optional>

#include "pc/Keyboard.h"

namespace host {

// The window's own keys, as DOS emulators have them; they never reach the program.
enum class WindowHotkey {
  Fullscreen,   // Alt+Enter, F11
  Shot,         // Ctrl+F5
  Video,        // Ctrl+Alt+F5, or Ctrl+Shift+F5 where the desktop keeps Ctrl+Alt+F5 for its consoles
  Pause,        // Alt+Pause
  FastForward,  // Alt+F12, while held
  Mute,         // Ctrl+F6
  VolumeDown,   // Ctrl+F7
  VolumeUp,     // Ctrl+F8
};
std::optional<WindowHotkey> WindowHotkeyFor(const SDL_Keysym& key);

// What a US PC keyboard's BIOS stores for a host key press: scan code and ASCII with the
// shifted and control forms, extended keys as 0 and the scan code, Ctrl+Pause and
// Ctrl+ScrollLock as Ctrl-Break. Nothing for keys the BIOS ignores.
std::optional<pc::KeyStroke> BiosKeyStrokeFor(const SDL_Keysym& key);

}  // namespace host
