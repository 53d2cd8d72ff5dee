/*
 * Translates between key names in scripts and BIOS key strokes by way of one table indexed by scan
 * code, whose rows hold what a key gives under each modifier. KeyStrokeNamed has KeyNamed split a
 * name into key and modifiers, then BiosKeyStroke looks up the row. KeyStrokeName goes the other
 * way by search: it tries keys and modifiers on BiosKeyStroke until the stroke comes out, so a
 * change to the table carries over to both directions.
 */
#include "UsKeyboard.h"

#include <array>
#include <cctype>
#include <string>

namespace pc {

namespace {

// Per key: ASCII plain, shifted and with Ctrl (0 means the BIOS gives an extended code),
// and the scan codes it reports for the extended forms with Shift, Ctrl and Alt.
struct KeyForms {
  std::uint8_t plain, shifted, control;
  std::uint8_t shiftScan, controlScan, altScan;
};

constexpr KeyForms None{0, 0, 0, 0, 0, 0};

constexpr KeyForms Letter(char lower) {
  // ASCII distances from the small letter: 'c' is 99, so shifted gives 67 ('C') and Ctrl gives 3.
  // The scan fields stay 0, and BiosKeyStroke falls back on the key's own scan code for Alt.
  auto below = [lower](int distance) { return static_cast<std::uint8_t>(lower - distance); };
  return {below(0), below(32), below(96), 0, 0, 0};
}

std::array<KeyForms, 0x59> BuildTable() {
  // The last index is 0x58, F12. Codes not assigned below stay all zero, which is how IsGap
  // recognises them.
  std::array<KeyForms, 0x59> table{};
  table.fill(None);
  const char* rowQ = "qwertyuiop";
  for (int i = 0; i < 10; ++i) table[0x10 + i] = Letter(rowQ[i]);
  const char* rowA = "asdfghjkl";
  for (int i = 0; i < 9; ++i) table[0x1E + i] = Letter(rowA[i]);
  const char* rowZ = "zxcvbnm";
  for (int i = 0; i < 7; ++i) table[0x2C + i] = Letter(rowZ[i]);
  const char* digits = "1234567890";
  const char* shiftedDigits = "!@#$%^&*()";
  for (int i = 0; i < 10; ++i) {
    // The Alt codes run on from the digit 1: 0x78 for it, 0x81 for 0, then 0x82 and 0x83 for the
    // minus and equals keys below.
    table[0x02 + i] = {static_cast<std::uint8_t>(digits[i]), static_cast<std::uint8_t>(shiftedDigits[i]), 0, 0, 0,
                       static_cast<std::uint8_t>(0x78 + i)};
  }
  table[0x07].control = 0x1E;  // Ctrl-6 gives RS
  table[0x0C] = {'-', '_', 0x1F, 0, 0, 0x82};
  table[0x0D] = {'=', '+', 0, 0, 0, 0x83};
  table[0x1A] = {'[', '{', 0x1B, 0, 0, 0};
  table[0x1B] = {']', '}', 0x1D, 0, 0, 0};
  table[0x27] = {';', ':', 0, 0, 0, 0};
  table[0x28] = {'\'', '"', 0, 0, 0, 0};
  table[0x29] = {'`', '~', 0, 0, 0, 0};
  table[0x2B] = {'\\', '|', 0x1C, 0, 0, 0};
  table[0x33] = {',', '<', 0, 0, 0, 0};
  table[0x34] = {'.', '>', 0, 0, 0, 0};
  table[0x35] = {'/', '?', 0, 0, 0, 0};
  table[0x01] = {0x1B, 0x1B, 0x1B, 0, 0, 0};
  table[0x0E] = {0x08, 0x08, 0x7F, 0, 0, 0};
  // Shifted is 0 on purpose: it sends Shift-Tab on to shiftScan, an extended code without a
  // character.
  table[0x0F] = {0x09, 0, 0, 0x0F, 0, 0};
  table[0x1C] = {0x0D, 0x0D, 0x0A, 0, 0, 0};
  table[0x39] = {' ', ' ', ' ', 0, 0, 0};
  for (int i = 0; i < 10; ++i) {
    auto scan = [i](int first) { return static_cast<std::uint8_t>(first + i); };
    // F1 gives 0x54, 0x5E and 0x68 with Shift, Ctrl and Alt; F10, nine further on, gives 0x5D,
    // 0x67 and 0x71.
    table[0x3B + i] = {0, 0, 0, scan(0x54), scan(0x5E), scan(0x68)};
  }
  table[0x57] = {0, 0, 0, 0x87, 0x89, 0x8B};
  table[0x58] = {0, 0, 0, 0x88, 0x8A, 0x8C};
  // For the cursor keys the Shift code equals the scan code, so Shift changes nothing, and the 0
  // for Alt means no stroke at all.
  table[0x47] = {0, 0, 0, 0x47, 0x77, 0};
  table[0x48] = {0, 0, 0, 0x48, 0x8D, 0};
  table[0x49] = {0, 0, 0, 0x49, 0x84, 0};
  table[0x4B] = {0, 0, 0, 0x4B, 0x73, 0};
  table[0x4D] = {0, 0, 0, 0x4D, 0x74, 0};
  table[0x4F] = {0, 0, 0, 0x4F, 0x75, 0};
  table[0x50] = {0, 0, 0, 0x50, 0x91, 0};
  table[0x51] = {0, 0, 0, 0x51, 0x76, 0};
  table[0x52] = {0, 0, 0, 0x52, 0x92, 0};
  table[0x53] = {0, 0, 0, 0x53, 0x93, 0};
  return table;
}

const std::array<KeyForms, 0x59>& Table() {
  // Built at the first call, so use during another file's static initialisation finds it complete.
  static const std::array<KeyForms, 0x59> table = BuildTable();
  return table;
}

struct Named {
  std::string_view name;
  PcKey key;
};

// clang-format off
constexpr Named KeyNames[] = {
    {"space", PcKey::Space}, {"enter", PcKey::Enter},   {"esc", PcKey::Escape},          {"tab", PcKey::Tab},
    {"backspace", PcKey::Backspace}, {"up", PcKey::Up}, {"down", PcKey::Down},            {"left", PcKey::Left},
    {"right", PcKey::Right}, {"home", PcKey::Home},     {"end", PcKey::End},             {"pageup", PcKey::PageUp},
    {"pagedown", PcKey::PageDown}, {"insert", PcKey::Insert}, {"delete", PcKey::Delete}, {"f11", PcKey::F11},
    {"f12", PcKey::F12}};
// clang-format on

// The modifier prefixes, strongest first: the BIOS looks at Alt before Ctrl before Shift.
struct ModifierName {
  std::string_view prefix;
  KeyModifiers modifiers;
};
constexpr ModifierName ModifierNames[] = {
    {"alt-", {.alt = true}}, {"ctrl-", {.ctrl = true}}, {"shift-", {.shift = true}}};

constexpr std::string_view CtrlBreakName = "ctrl-break";

// A code between the keys of the table (a modifier, a lock, a keypad key of its own).
bool IsGap(const KeyForms& forms) {
  return forms.plain == 0 && forms.shifted == 0 && forms.control == 0 && forms.shiftScan == 0 &&
         forms.controlScan == 0 && forms.altScan == 0;
}

// F1 to F10, and everything from Home on, including F11 and F12: keys without a character, whose
// unmodified code comes from PlainExtendedCode and not from the table.
bool IsExtendedOnly(std::uint8_t scan) { return (scan >= 0x3B && scan <= 0x44) || scan >= 0x47; }

// F11 and F12 came with the enhanced keyboard; its BIOS reports them with codes of their own.
std::uint8_t PlainExtendedCode(std::uint8_t scan) {
  if (scan == 0x57) return 0x85;
  if (scan == 0x58) return 0x86;
  return scan;
}

}  // namespace

std::optional<KeyStroke> BiosKeyStroke(PcKey key, KeyModifiers modifiers) {
  auto scan = static_cast<std::uint8_t>(key);
  if (scan >= Table().size()) return std::nullopt;
  const KeyForms& forms = Table()[scan];
  if (IsGap(forms)) return std::nullopt;
  // Changes only the local copy. With Alt or Ctrl held it has no effect, since both are looked at
  // before Shift.
  if (modifiers.capsLock && std::isalpha(forms.plain)) modifiers.shift = !modifiers.shift;
  if (IsExtendedOnly(scan)) {
    std::uint8_t code = modifiers.alt     ? forms.altScan
                        : modifiers.ctrl  ? forms.controlScan
                        : modifiers.shift ? forms.shiftScan
                                          : PlainExtendedCode(scan);
    if (code == 0) return std::nullopt;
    return KeyStroke{code, 0};
  }
  if (modifiers.alt) {
    if (forms.altScan != 0) return KeyStroke{forms.altScan, 0};
    // A letter with Alt reports its own scan code and no character: Alt-Q gives 0x10 and 0. Other
    // keys without an Alt code, such as Esc, give nothing.
    if (std::isalpha(forms.plain)) return KeyStroke{scan, 0};
    return std::nullopt;
  }
  if (modifiers.ctrl) {
    if (forms.control != 0) return KeyStroke{scan, forms.control};
    // The character here is 0, which in the table stands for no Ctrl character, so the row cannot
    // express this one.
    if (key == PcKey::Digit2) return KeyStroke{0x03, 0};  // Ctrl-2 gives NUL
    return std::nullopt;
  }
  if (modifiers.shift) {
    if (forms.shifted != 0) return KeyStroke{scan, forms.shifted};
    if (forms.shiftScan != 0) return KeyStroke{forms.shiftScan, 0};  // Shift-Tab
    return std::nullopt;
  }
  if (forms.plain == 0) return std::nullopt;
  return KeyStroke{scan, forms.plain};
}

std::optional<PcKey> PcKeyNamed(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Tested before the function keys, so "f" is the letter. Keys without a character are passed
  // over.
  if (lower.size() == 1) {
    for (std::uint8_t scan = 0; scan < Table().size(); ++scan) {
      if (Table()[scan].plain == static_cast<std::uint8_t>(lower[0]) && !IsExtendedOnly(scan)) {
        return static_cast<PcKey>(scan);
      }
    }
    return std::nullopt;
  }
  for (const Named& entry : KeyNames) {
    if (entry.name == lower) return entry.key;
  }
  if (lower.size() >= 2 && lower[0] == 'f') {
    int number = 0;
    for (std::size_t i = 1; i < lower.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(lower[i]))) return std::nullopt;
      number = number * 10 + (lower[i] - '0');
    }
    // F1 to F10 have consecutive codes: "f10" gives 0x3B + 9 = 0x44. F11 and F12 lie apart at 0x57
    // and 0x58 and were found among the words above.
    if (number >= 1 && number <= 10) return static_cast<PcKey>(static_cast<int>(PcKey::F1) + number - 1);
  }
  return std::nullopt;
}

namespace {
// The name PcKeyNamed reads for a key: its word, or the character it types unshifted.
std::string PcKeyName(PcKey key) {
  // Words go first because the character of Enter, Esc, Tab or Backspace is a control code, and
  // F11 and F12 have none.
  for (const Named& entry : KeyNames) {
    if (entry.key == key) return std::string(entry.name);
  }
  if (key >= PcKey::F1 && key <= PcKey::F10) {
    return "f" + std::to_string(static_cast<int>(key) - static_cast<int>(PcKey::F1) + 1);
  }
  return std::string(1, static_cast<char>(Table()[static_cast<std::uint8_t>(key)].plain));
}
}  // namespace

namespace {
// The key that types `character` with Shift held, where it is not the key's own character.
std::optional<PcKey> ShiftedKeyTyping(char character) {
  for (std::uint8_t scan = 0; scan < Table().size(); ++scan) {
    const KeyForms& forms = Table()[scan];
    // The second test leaves out keys that type the same with Shift, such as space, which would
    // otherwise be given a Shift nobody named.
    if (forms.shifted == static_cast<std::uint8_t>(character) && forms.plain != forms.shifted) {
      return static_cast<PcKey>(scan);
    }
  }
  return std::nullopt;
}
}  // namespace

std::optional<NamedKey> KeyNamed(std::string_view name) {
  KeyModifiers modifiers;
  // Goes round again after each pass that removed a prefix, so they may come in any order. A
  // prefix must leave something behind it: "ctrl--" is Ctrl with the minus key, while "alt-" alone
  // names no key. Prefixes match in small letters only, unlike the key names.
  for (bool more = true; more;) {
    more = false;
    for (const ModifierName& modifier : ModifierNames) {
      if (name.size() > modifier.prefix.size() && name.substr(0, modifier.prefix.size()) == modifier.prefix) {
        name.remove_prefix(modifier.prefix.size());
        modifiers.alt |= modifier.modifiers.alt;
        modifiers.ctrl |= modifier.modifiers.ctrl;
        modifiers.shift |= modifier.modifiers.shift;
        more = true;
      }
    }
  }
  // Must come before PcKeyNamed, which turns capitals into small letters: "A" would lose its Shift
  // there.
  if (name.size() == 1) {
    if (std::optional<PcKey> shifted = ShiftedKeyTyping(name[0])) {
      modifiers.shift = true;
      return NamedKey{*shifted, modifiers};
    }
  }
  std::optional<PcKey> key = PcKeyNamed(name);
  if (!key) return std::nullopt;
  return NamedKey{*key, modifiers};
}

std::optional<KeyStroke> KeyStrokeNamed(std::string_view name) {
  // Compared whole and first, since KeyNamed would strip "ctrl-" and find no key called "break".
  if (name == CtrlBreakName) return CtrlBreakKeyStroke;
  std::optional<NamedKey> named = KeyNamed(name);
  if (!named) return std::nullopt;
  return BiosKeyStroke(named->key, named->modifiers);
}

std::string KeyStrokeName(KeyStroke stroke) {
  if (stroke.Word() == CtrlBreakKeyStroke.Word()) return std::string(CtrlBreakName);
  ModifierName plain{"", {}};
  // Weakest modifier first, so a stroke that several combinations make gets its simplest name:
  // Shift-Up gives the same word as Up and is called "up". Single modifiers are enough, because
  // BiosKeyStroke acts on only the strongest one held.
  for (const ModifierName& modifier : {plain, ModifierNames[2], ModifierNames[1], ModifierNames[0]}) {
    for (std::uint8_t scan = 1; scan < Table().size(); ++scan) {
      auto key = static_cast<PcKey>(scan);
      std::optional<KeyStroke> made = BiosKeyStroke(key, modifier.modifiers);
      if (made && made->Word() == stroke.Word()) {
        return std::string(modifier.prefix) + PcKeyName(key);
      }
    }
  }
  // Empty when no key with at most one modifier makes this stroke.
  return {};
}

}  // namespace pc
