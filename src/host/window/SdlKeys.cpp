/*
 * Translates an SDL key two ways: WindowHotkeyFor finds the window's own commands, and
 * BiosKeyStrokeFor the keystroke meant for the program. Both go by scancode, the key's place on
 * the keyboard, so the host's layout plays no part. Neither function consults the other: Ctrl+F5
 * is a hotkey and also has a place in the key table, so a caller that wants to keep hotkeys from
 * the program must ask for them first.
 */
#include "SdlKeys.h"

#include <array>

#include "pc/UsKeyboard.h"

namespace host {

namespace {

using pc::PcKey;

// Several places may give the same PC key, as the main Enter and the keypad's do.
struct KeyPlace {
  SDL_Scancode scancode;
  PcKey key;
};

// Keys at the same place on the host's keyboard and a US PC keyboard.
// clang-format off
constexpr std::array MainKeys{
    KeyPlace{SDL_SCANCODE_ESCAPE, PcKey::Escape}, KeyPlace{SDL_SCANCODE_1, PcKey::Digit1},
    KeyPlace{SDL_SCANCODE_2, PcKey::Digit2}, KeyPlace{SDL_SCANCODE_3, PcKey::Digit3},
    KeyPlace{SDL_SCANCODE_4, PcKey::Digit4}, KeyPlace{SDL_SCANCODE_5, PcKey::Digit5},
    KeyPlace{SDL_SCANCODE_6, PcKey::Digit6}, KeyPlace{SDL_SCANCODE_7, PcKey::Digit7},
    KeyPlace{SDL_SCANCODE_8, PcKey::Digit8}, KeyPlace{SDL_SCANCODE_9, PcKey::Digit9},
    KeyPlace{SDL_SCANCODE_0, PcKey::Digit0}, KeyPlace{SDL_SCANCODE_MINUS, PcKey::Minus},
    KeyPlace{SDL_SCANCODE_EQUALS, PcKey::Equals}, KeyPlace{SDL_SCANCODE_BACKSPACE, PcKey::Backspace},
    KeyPlace{SDL_SCANCODE_TAB, PcKey::Tab}, KeyPlace{SDL_SCANCODE_Q, PcKey::Q},
    KeyPlace{SDL_SCANCODE_W, PcKey::W}, KeyPlace{SDL_SCANCODE_E, PcKey::E},
    KeyPlace{SDL_SCANCODE_R, PcKey::R}, KeyPlace{SDL_SCANCODE_T, PcKey::T},
    KeyPlace{SDL_SCANCODE_Y, PcKey::Y}, KeyPlace{SDL_SCANCODE_U, PcKey::U},
    KeyPlace{SDL_SCANCODE_I, PcKey::I}, KeyPlace{SDL_SCANCODE_O, PcKey::O},
    KeyPlace{SDL_SCANCODE_P, PcKey::P}, KeyPlace{SDL_SCANCODE_LEFTBRACKET, PcKey::LeftBracket},
    KeyPlace{SDL_SCANCODE_RIGHTBRACKET, PcKey::RightBracket}, KeyPlace{SDL_SCANCODE_RETURN, PcKey::Enter},
    KeyPlace{SDL_SCANCODE_A, PcKey::A}, KeyPlace{SDL_SCANCODE_S, PcKey::S},
    KeyPlace{SDL_SCANCODE_D, PcKey::D}, KeyPlace{SDL_SCANCODE_F, PcKey::F},
    KeyPlace{SDL_SCANCODE_G, PcKey::G}, KeyPlace{SDL_SCANCODE_H, PcKey::H},
    KeyPlace{SDL_SCANCODE_J, PcKey::J}, KeyPlace{SDL_SCANCODE_K, PcKey::K},
    KeyPlace{SDL_SCANCODE_L, PcKey::L}, KeyPlace{SDL_SCANCODE_SEMICOLON, PcKey::Semicolon},
    KeyPlace{SDL_SCANCODE_APOSTROPHE, PcKey::Apostrophe}, KeyPlace{SDL_SCANCODE_GRAVE, PcKey::Backquote},
    KeyPlace{SDL_SCANCODE_BACKSLASH, PcKey::Backslash}, KeyPlace{SDL_SCANCODE_Z, PcKey::Z},
    KeyPlace{SDL_SCANCODE_X, PcKey::X}, KeyPlace{SDL_SCANCODE_C, PcKey::C},
    KeyPlace{SDL_SCANCODE_V, PcKey::V}, KeyPlace{SDL_SCANCODE_B, PcKey::B},
    KeyPlace{SDL_SCANCODE_N, PcKey::N}, KeyPlace{SDL_SCANCODE_M, PcKey::M},
    KeyPlace{SDL_SCANCODE_COMMA, PcKey::Comma}, KeyPlace{SDL_SCANCODE_PERIOD, PcKey::Period},
    KeyPlace{SDL_SCANCODE_SLASH, PcKey::Slash}, KeyPlace{SDL_SCANCODE_SPACE, PcKey::Space},
    KeyPlace{SDL_SCANCODE_F1, PcKey::F1}, KeyPlace{SDL_SCANCODE_F2, PcKey::F2},
    KeyPlace{SDL_SCANCODE_F3, PcKey::F3}, KeyPlace{SDL_SCANCODE_F4, PcKey::F4},
    KeyPlace{SDL_SCANCODE_F5, PcKey::F5}, KeyPlace{SDL_SCANCODE_F6, PcKey::F6},
    KeyPlace{SDL_SCANCODE_F7, PcKey::F7}, KeyPlace{SDL_SCANCODE_F8, PcKey::F8},
    KeyPlace{SDL_SCANCODE_F9, PcKey::F9}, KeyPlace{SDL_SCANCODE_F10, PcKey::F10},
    KeyPlace{SDL_SCANCODE_F12, PcKey::F12}, KeyPlace{SDL_SCANCODE_HOME, PcKey::Home},
    KeyPlace{SDL_SCANCODE_UP, PcKey::Up}, KeyPlace{SDL_SCANCODE_PAGEUP, PcKey::PageUp},
    KeyPlace{SDL_SCANCODE_LEFT, PcKey::Left}, KeyPlace{SDL_SCANCODE_RIGHT, PcKey::Right},
    KeyPlace{SDL_SCANCODE_END, PcKey::End}, KeyPlace{SDL_SCANCODE_DOWN, PcKey::Down},
    KeyPlace{SDL_SCANCODE_PAGEDOWN, PcKey::PageDown}, KeyPlace{SDL_SCANCODE_INSERT, PcKey::Insert},
    KeyPlace{SDL_SCANCODE_DELETE, PcKey::Delete}, KeyPlace{SDL_SCANCODE_KP_ENTER, PcKey::Enter},
    KeyPlace{SDL_SCANCODE_KP_DIVIDE, PcKey::Slash}, KeyPlace{SDL_SCANCODE_KP_MINUS, PcKey::Minus},
};
// clang-format on

// The keypad: digits and the point with Num Lock on, the cursor block's keys with it off.
struct KeypadPlace {
  SDL_Scancode scancode;
  PcKey withNumLock;
  // Empty for the 5, which has no counterpart in the cursor block and so gives no key with Num
  // Lock off.
  std::optional<PcKey> withoutNumLock;
};

// The keypad's Enter, divide and minus are in MainKeys instead, because Num Lock does not alter
// them.
constexpr std::array KeypadKeys{
    KeypadPlace{SDL_SCANCODE_KP_0, PcKey::Digit0, PcKey::Insert},
    KeypadPlace{SDL_SCANCODE_KP_1, PcKey::Digit1, PcKey::End},
    KeypadPlace{SDL_SCANCODE_KP_2, PcKey::Digit2, PcKey::Down},
    KeypadPlace{SDL_SCANCODE_KP_3, PcKey::Digit3, PcKey::PageDown},
    KeypadPlace{SDL_SCANCODE_KP_4, PcKey::Digit4, PcKey::Left},
    KeypadPlace{SDL_SCANCODE_KP_5, PcKey::Digit5, std::nullopt},
    KeypadPlace{SDL_SCANCODE_KP_6, PcKey::Digit6, PcKey::Right},
    KeypadPlace{SDL_SCANCODE_KP_7, PcKey::Digit7, PcKey::Home},
    KeypadPlace{SDL_SCANCODE_KP_8, PcKey::Digit8, PcKey::Up},
    KeypadPlace{SDL_SCANCODE_KP_9, PcKey::Digit9, PcKey::PageUp},
    KeypadPlace{SDL_SCANCODE_KP_PERIOD, PcKey::Period, PcKey::Delete},
};

// Searches both tables in turn. No scancode stands in both, so their order does not affect the
// result; a key in neither gives nothing.
std::optional<PcKey> PcKeyAt(const SDL_Keysym& key) {
  for (const KeyPlace& place : MainKeys) {
    if (place.scancode == key.scancode) return place.key;
  }
  for (const KeypadPlace& place : KeypadKeys) {
    if (place.scancode == key.scancode) {
      // The keypad's 7 gives Digit7 with Num Lock on and Home with it off. Shift is not consulted
      // here.
      return (key.mod & KMOD_NUM) != 0 ? std::optional(place.withNumLock) : place.withoutNumLock;
    }
  }
  return std::nullopt;
}

}  // namespace

// Gives nothing for a key that is not the window's. The modifier masks cover the left and right
// keys alike, and Caps Lock and Num Lock have no influence.
std::optional<WindowHotkey> WindowHotkeyFor(const SDL_Keysym& key) {
  bool ctrl = (key.mod & KMOD_CTRL) != 0, alt = (key.mod & KMOD_ALT) != 0, shift = (key.mod & KMOD_SHIFT) != 0;
  switch (key.scancode) {
    // F11 counts with whatever modifiers are down. It has no entry in MainKeys, so it never yields
    // a keystroke.
    case SDL_SCANCODE_F11: return WindowHotkey::Fullscreen;
    case SDL_SCANCODE_RETURN:
    // Enter without Alt is left to the program. Ctrl and Shift are not looked at, so
    // Ctrl+Alt+Enter counts as well.
    case SDL_SCANCODE_KP_ENTER: return alt ? std::optional(WindowHotkey::Fullscreen) : std::nullopt;
    case SDL_SCANCODE_F5:
      if (!ctrl) return std::nullopt;
      // Ctrl+F5 gives Shot, while adding Alt, Shift or both gives Video.
      return alt || shift ? WindowHotkey::Video : WindowHotkey::Shot;
    // Ctrl+Pause is Ctrl-Break, the program's.
    case SDL_SCANCODE_PAUSE: return alt && !ctrl ? std::optional(WindowHotkey::Pause) : std::nullopt;
    // Alt must be down at the moment of the event, so an F12 released after Alt has gone up is not
    // recognised here.
    case SDL_SCANCODE_F12: return alt && !ctrl ? std::optional(WindowHotkey::FastForward) : std::nullopt;
    // Mute and the two volume keys ask for Ctrl without Alt, so plain F6 and Ctrl+Alt+F6 are no
    // hotkeys.
    case SDL_SCANCODE_F6: return ctrl && !alt ? std::optional(WindowHotkey::Mute) : std::nullopt;
    case SDL_SCANCODE_F7: return ctrl && !alt ? std::optional(WindowHotkey::VolumeDown) : std::nullopt;
    case SDL_SCANCODE_F8: return ctrl && !alt ? std::optional(WindowHotkey::VolumeUp) : std::nullopt;
    default: return std::nullopt;
  }
}

std::optional<pc::KeyStroke> BiosKeyStrokeFor(const SDL_Keysym& key) {
  bool ctrl = (key.mod & KMOD_CTRL) != 0;
  // Tested ahead of the tables, which list neither Pause nor Scroll Lock; without Ctrl, both keys
  // therefore end as no keystroke.
  if (ctrl && (key.scancode == SDL_SCANCODE_PAUSE || key.scancode == SDL_SCANCODE_SCROLLLOCK)) {
    return pc::CtrlBreakKeyStroke;
  }
  std::optional<PcKey> pcKey = PcKeyAt(key);
  if (!pcKey) return std::nullopt;
  pc::KeyModifiers modifiers;
  // Num Lock is not passed on with the modifiers, because PcKeyAt has already used it to choose
  // the keypad's key.
  modifiers.shift = (key.mod & KMOD_SHIFT) != 0;
  modifiers.ctrl = ctrl;
  modifiers.alt = (key.mod & KMOD_ALT) != 0;
  modifiers.capsLock = (key.mod & KMOD_CAPS) != 0;
  return pc::BiosKeyStroke(*pcKey, modifiers);
}

}  // namespace host
