#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Keyboard.h"

namespace pc {

// Keys of a US PC keyboard, numbered by their set-1 make codes. The gray cursor keys share the
// codes of their keypad twins, as the BIOS reports them through INT 16h function 00h.
// clang-format off
enum class PcKey : std::uint8_t {
  Escape = 0x01, Digit1 = 0x02, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9, Digit0,
  Minus = 0x0C, Equals = 0x0D, Backspace = 0x0E, Tab = 0x0F,
  Q = 0x10, W, E, R, T, Y, U, I, O, P, LeftBracket = 0x1A, RightBracket = 0x1B, Enter = 0x1C,
  A = 0x1E, S, D, F, G, H, J, K, L, Semicolon = 0x27, Apostrophe = 0x28, Backquote = 0x29,
  Backslash = 0x2B, Z = 0x2C, X, C, V, B, N, M, Comma = 0x33, Period = 0x34, Slash = 0x35,
  Space = 0x39,
  F1 = 0x3B, F2, F3, F4, F5, F6, F7, F8, F9, F10,
  Home = 0x47, Up = 0x48, PageUp = 0x49, Left = 0x4B, Right = 0x4D, End = 0x4F, Down = 0x50,
  PageDown = 0x51, Insert = 0x52, Delete = 0x53,
  F11 = 0x57, F12 = 0x58,
};
// clang-format on

struct KeyModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool capsLock = false;  // shifts the letters only, and a shifted letter back to small
};

// What the BIOS puts into its buffer for a key press; nothing for combinations it ignores.
std::optional<KeyStroke> BiosKeyStroke(PcKey key, KeyModifiers modifiers);

// Ctrl-Break: the BIOS stores an all-zero word.
constexpr KeyStroke CtrlBreakKeyStroke{0, 0};

// Names as a script writes them: a letter, a digit or another character of an unshifted key,
// space, enter, esc, tab, backspace, f1..f12, up, down, left, right, home, end, pageup,
// pagedown, insert, delete. Ctrl-Break is not a PcKey and is handled by the caller.
std::optional<PcKey> PcKeyNamed(std::string_view name);

// A key and the modifiers held with it, as a script names them: a key's name after any of
// "shift-", "ctrl-" and "alt-"; a character that a key types with Shift ("A", "!") is that key
// with Shift. Nothing when the name names no key.
struct NamedKey {
  PcKey key;
  KeyModifiers modifiers;
};
std::optional<NamedKey> KeyNamed(std::string_view name);

// A key stroke as a script writes it: KeyNamed's names, or "ctrl-break"; nothing where the name
// is no key or the BIOS gives no code for the combination. Every stroke that BiosKeyStroke gives
// has a name, and the name gives it back.
std::optional<KeyStroke> KeyStrokeNamed(std::string_view name);
std::string KeyStrokeName(KeyStroke stroke);

}  // namespace pc
