#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace toolkit {

// Three tables of code page 437 glyphs that pass for the letters A to Z.
extern const std::array<std::array<std::uint8_t, 26>, 3> LookAlikeGlyphs;

// Types `text` on `row` from `column` on, one character at a time, each after a spinner in its
// cell (or a plain pause of delayMs), in `colour`.
void TypeText(std::string_view text, std::int16_t column, std::uint8_t row, bool randomSpinColours, bool lookAlikes,
              bool spinner, std::uint8_t colour, std::int16_t delayMs);

}  // namespace toolkit
