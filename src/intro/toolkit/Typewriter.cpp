/*
 * Types a line on the text screen cell by cell, with either a plain pause or a turning bar before
 * each character. Look-alike glyphs are picked for the whole line before the first cell is drawn,
 * and the typing loop then only chooses between them and the caller's text. The loop blocks until
 * the line is finished.
 */
#include "Typewriter.h"

#include <string>

#include "VgaHelpers.h"
#include "crt/Console.h"
#include "crt/Runtime.h"

namespace toolkit {

namespace {
// A bar turning: '-', '/', the box-drawing vertical line, '\'.
constexpr std::array<char, 4> SpinnerFrames = {'-', '/', '\xB3', '\\'};

// A draw below 17: one of the sixteen colours, or 16, black and blinking.
void RandomTextColour() { crt::TextColor(static_cast<int>(crt::Random(17))); }

char UpCase(char character) {
  return character >= 'a' && character <= 'z' ? static_cast<char>(character - 'a' + 'A') : character;
}
}  // namespace

const std::array<std::array<std::uint8_t, 26>, 3> LookAlikeGlyphs = {{
    {0xEA, 0xE1, 0x9B, 0x44, 0xEE, 0x9C, 0x47, 0xD7, 0xB3, 0xFB, 0x4B, 0xC0, 0x4D,
     0xFC, 0xE9, 0x9E, 0x51, 0xE2, 0x24, 0xC2, 0xA3, 0x56, 0x57, 0x58, 0x9D, 0x5A},
    {0xA6, 0xE1, 0x3C, 0x64, 0xEE, 0x9F, 0x67, 0xD7, 0xA1, 0x6A, 0x6B, 0x4C, 0x6D,
     0xA5, 0x40, 0x9E, 0x71, 0xE7, 0x24, 0xC2, 0xD3, 0x76, 0x77, 0x78, 0x9D, 0x7A},
    {0xE0, 0xE1, 0x9B, 0x44, 0xEE, 0x9F, 0x67, 0x68, 0xA1, 0xFB, 0x6B, 0xC0, 0x6D,
     0xA4, 0x30, 0x9E, 0x71, 0xA9, 0x24, 0xC2, 0xA3, 0x76, 0x77, 0x2A, 0x9D, 0x7A},
}};

void TypeText(std::string_view text, std::int16_t column, std::uint8_t row, const TypeOptions& options) {
  // The names bind by position, so they must keep the order of the fields in TypeOptions.
  const auto [randomSpinColours, lookAlikes, spinner, colour, delayMs] = options;
  std::string copy(text);
  std::string lookAlike(copy.size(), ' ');
  // Each of the four spinner frames gets a quarter of the delay, rounded down: 150 ms gives 37 a
  // frame, 148 in all.
  auto step = static_cast<std::uint16_t>(delayMs / 4);
  crt::GotoXY(column, row);
  if (lookAlikes) {
    for (std::size_t i = 0; i < copy.size(); ++i) {
      copy[i] = UpCase(copy[i]);
      // Drawn for blanks and digits too, so the random sequence advances once per character
      // whatever the text holds.
      std::uint32_t table = crt::Random(3);
      bool letter = copy[i] >= 'A' && copy[i] <= 'Z';
      lookAlike[i] = letter ? static_cast<char>(LookAlikeGlyphs[table][copy[i] - 'A']) : copy[i];
    }
  }
  crt::TextColor(colour);
  for (std::size_t i = 0; i < copy.size(); ++i) {
    int cell = column + static_cast<int>(i);
    if (!spinner) WaitMs(static_cast<std::uint16_t>(delayMs));
    if (spinner) {
      if (randomSpinColours) RandomTextColour();
      for (char frame : SpinnerFrames) {
        crt::GotoXY(cell, row);
        crt::Write(frame);
        if (randomSpinColours) RandomTextColour();
        WaitMs(step);
      }
    }
    // The spinner may have left a random colour and its last frame still stands in this cell, so
    // colour and position are set again before the character overwrites it.
    crt::TextColor(colour);
    crt::GotoXY(cell, row);
    crt::Write(lookAlikes ? lookAlike[i] : text[i]);
  }
}

}  // namespace toolkit
