#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace host {

namespace quoting {
struct Character {
  std::size_t bytes;  // 1 for a byte that begins no well-formed UTF-8 sequence
  bool printable;     // false for that byte and for a control character (C0, DEL, C1)
};

// The character that `text` starts with.
inline Character FirstCharacter(std::string_view text) {
  auto byte = [text](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {1, lead >= 0x20 && lead < 0x7F};
  const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                            : 0;
  constexpr Character Broken{1, false};
  if (length == 0 || text.size() < length) return Broken;
  for (std::size_t at = 1; at < length; ++at) {
    if ((byte(at) & 0xC0) != 0x80) return Broken;
  }
  // The second byte's range rules out overlong forms, surrogates and code points past U+10FFFF.
  const unsigned char second = byte(1);
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) || (lead == 0xF0 && second < 0x90) ||
      (lead == 0xF4 && second >= 0x90)) {
    return Broken;
  }
  return {length, !(lead == 0xC2 && second < 0xA0)};  // U+0080..U+009F are the C1 controls
}
}  // namespace quoting

// A value as an error line quotes it (a path, a word of an option or a script): on one line and
// inert on a terminal, each control character (a newline, an escape, a NUL) and each byte that
// is not well-formed UTF-8 shown as '?'; and at most `longest` characters, "..." marking a cut.
inline std::string Quoted(std::string_view text, std::size_t longest = std::string_view::npos) {
  constexpr std::string_view Cut = "...";
  const std::size_t kept = longest > Cut.size() ? longest - Cut.size() : 0;  // characters before a cut
  std::string shown;
  std::size_t characters = 0, keptBytes = 0;
  for (std::size_t at = 0; at < text.size(); ++characters) {
    const quoting::Character character = quoting::FirstCharacter(text.substr(at));
    if (character.printable) {
      shown.append(text.substr(at, character.bytes));
    } else {
      shown += '?';
    }
    at += character.bytes;
    if (characters + 1 == kept) keptBytes = shown.size();
  }
  if (characters <= longest) return shown;
  shown.resize(keptBytes);
  return shown.append(Cut);
}

// How much of a file's path an error line quotes.
constexpr std::size_t LongestQuotedPath = 200;

}  // namespace host
