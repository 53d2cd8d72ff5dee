#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace toolkit {

// Three tables of code page 437 glyphs that pass for the letters A to Z.
extern const std::array<std::array<std::uint8_t, 26>, 3> LookAlikeGlyphs;

// How TypeText types, named so that a call says it: TypeText(text, 1, row, {.randomSpinColours =
// true, .spinner = true, .colour = 7, .delayMs = 150}).
struct TypeOptions {
  bool randomSpinColours = false;  // the spinner's frames in random colours
  bool lookAlikes = false;         // letters replaced by look-alike glyphs
  bool spinner = false;            // a spinner before each character; off, a plain pause of delayMs
  std::uint8_t colour = 7;
  std::int16_t delayMs = 0;
};

// Types `text` on `row` from `column` on, one character at a time, each after a spinner in its
// cell (or a plain pause of delayMs), in `colour`.
void TypeText(std::string_view text, std::int16_t column, std::uint8_t row, const TypeOptions& options);

}  // namespace toolkit
