#pragma once
#include <SDL.h>

#include <optional>

#include "pc/Keyboard.h"

namespace host {

// Alt+Enter and F11 toggle fullscreen; they are the host's and never reach the program.
bool IsFullscreenToggle(const SDL_Keysym& key);
// Ctrl+F5 saves the screen; it is the host's too.
bool IsShotHotkey(const SDL_Keysym& key);

// What a US PC keyboard's BIOS stores for a host key press: scan code and ASCII with the
// shifted and control forms, extended keys as 0 and the scan code, Ctrl+Pause and
// Ctrl+ScrollLock as Ctrl-Break. Nothing for keys the BIOS ignores.
std::optional<pc::KeyStroke> BiosKeyStrokeFor(const SDL_Keysym& key);

}  // namespace host
