#include "PageKeys.h"

#include <array>
#include <string>

#include "pc/UsKeyboard.h"

namespace host {

namespace {

using pc::PcKey;

// The keys whose place is not a letter, a digit or a function key, by the names scripts give
// them. The keypad's operators type what the main keys do.
struct NamedPlace {
  std::string_view code;
  std::string_view name;
};
constexpr std::array NamedPlaces{
    NamedPlace{"Escape", "esc"},        NamedPlace{"Minus", "-"},
    NamedPlace{"Equal", "="},           NamedPlace{"Backspace", "backspace"},
    NamedPlace{"Tab", "tab"},           NamedPlace{"BracketLeft", "["},
    NamedPlace{"BracketRight", "]"},    NamedPlace{"Enter", "enter"},
    NamedPlace{"Semicolon", ";"},       NamedPlace{"Quote", "'"},
    NamedPlace{"Backquote", "`"},       NamedPlace{"Backslash", "\\"},
    NamedPlace{"Comma", ","},           NamedPlace{"Period", "."},
    NamedPlace{"Slash", "/"},           NamedPlace{"Space", "space"},
    NamedPlace{"Home", "home"},         NamedPlace{"ArrowUp", "up"},
    NamedPlace{"PageUp", "pageup"},     NamedPlace{"ArrowLeft", "left"},
    NamedPlace{"ArrowRight", "right"},  NamedPlace{"End", "end"},
    NamedPlace{"ArrowDown", "down"},    NamedPlace{"PageDown", "pagedown"},
    NamedPlace{"Insert", "insert"},     NamedPlace{"Delete", "delete"},
    NamedPlace{"NumpadEnter", "enter"}, NamedPlace{"NumpadDivide", "/"},
    NamedPlace{"NumpadSubtract", "-"},
};

// The keypad: digits and the point with Num Lock on, the cursor block's keys with it off.
struct KeypadPlace {
  std::string_view code;
  std::string_view withNumLock;
  std::string_view withoutNumLock;  // empty: the BIOS ignores it
};
constexpr std::array KeypadPlaces{
    KeypadPlace{"Numpad0", "0", "insert"},       KeypadPlace{"Numpad1", "1", "end"},
    KeypadPlace{"Numpad2", "2", "down"},         KeypadPlace{"Numpad3", "3", "pagedown"},
    KeypadPlace{"Numpad4", "4", "left"},         KeypadPlace{"Numpad5", "5", ""},
    KeypadPlace{"Numpad6", "6", "right"},        KeypadPlace{"Numpad7", "7", "home"},
    KeypadPlace{"Numpad8", "8", "up"},           KeypadPlace{"Numpad9", "9", "pageup"},
    KeypadPlace{"NumpadDecimal", ".", "delete"},
};

// The name of the key at `code` as PcKeyNamed reads it: "KeyA" is "a", "Digit1" "1", "F5" "f5".
std::string KeyNameAt(const PageKeyPress& key) {
  std::string_view code = key.code;
  if (code.size() == 4 && code.starts_with("Key")) return std::string(1, static_cast<char>(code[3] - 'A' + 'a'));
  if (code.size() == 6 && code.starts_with("Digit")) return std::string(1, code[5]);
  if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F') return "f" + std::string(code.substr(1));
  for (const NamedPlace& place : NamedPlaces) {
    if (place.code == code) return std::string(place.name);
  }
  for (const KeypadPlace& place : KeypadPlaces) {
    if (place.code == code) return std::string(key.numLock ? place.withNumLock : place.withoutNumLock);
  }
  return {};
}

}  // namespace

bool IsFullscreenToggle(const PageKeyPress& key) {
  return key.code == "F11" || ((key.code == "Enter" || key.code == "NumpadEnter") && key.alt);
}

bool IsShotHotkey(const PageKeyPress& key) { return key.code == "F5" && key.ctrl; }

std::optional<pc::KeyStroke> BiosKeyStrokeFor(const PageKeyPress& key) {
  if (key.ctrl && (key.code == "Pause" || key.code == "ScrollLock")) return pc::CtrlBreakKeyStroke;
  std::string name = KeyNameAt(key);
  std::optional<PcKey> pcKey = name.empty() ? std::nullopt : pc::PcKeyNamed(name);
  if (!pcKey) return std::nullopt;
  return pc::BiosKeyStroke(*pcKey, {key.shift, key.ctrl, key.alt, key.capsLock});
}

}  // namespace host
