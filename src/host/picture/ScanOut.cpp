/*
 * Draws a latched frame row by row into a caller's pixel buffer, taking each pixel's value from a
 * colour table. Graphics rows are a plain lookup; text rows combine character, attribute, blinking
 * and cursor into nine bits per cell line. The font is widened to nine dots once and then shared
 * by every text scan-out.
 */
#include "ScanOut.h"

#include "VgaFont.h"
#include "pc/CursorShape.h"

namespace host {

namespace {

constexpr int CellWidth = TextCellWidth;
constexpr int CellHeight = TextCellHeight;
constexpr std::uint16_t AllNineLit = 0x1FF;

template <typename Pixel>
Pixel* Row(Pixel* pixels, int pitchBytes, int y) {
  // The pitch counts bytes whatever the pixel type, so the step is made on a byte pointer.
  return reinterpret_cast<Pixel*>(reinterpret_cast<std::uint8_t*>(pixels) +
                                  static_cast<std::ptrdiff_t>(pitchBytes) * y);
}

// Each character's scan lines as nine bits, bit 8 leftmost: the ninth column repeats the eighth
// for the line-drawing characters only.
using NineDotFont = std::array<std::array<std::uint16_t, CellHeight>, 256>;

const NineDotFont& TheNineDotFont() {
  // Built on the first call; the language makes that initialisation happen once even with several
  // threads.
  static const NineDotFont font = [] {
    const VgaFont& eightDots = TheVgaFont();
    NineDotFont nine{};
    for (int character = 0; character < 256; ++character) {
      bool lineDrawing = character >= 0xC0 && character <= 0xDF;
      for (int line = 0; line < CellHeight; ++line) {
        std::uint8_t bits = eightDots[character][line];
        // The eight dots move up to bits 8..1 and bit 0 is the ninth column: 0x01 becomes 0x003
        // for a line-drawing character, 0x002 for others.
        nine[character][line] = static_cast<std::uint16_t>(bits << 1 | (lineDrawing ? bits & 1 : 0));
      }
    }
    return nine;
  }();
  return font;
}

}  // namespace

template <typename Pixel>
void ScanOutGraphics(const pc::Frame& frame, const GraphicsColoursOf<Pixel>& colours, Pixel* pixels, int pitchBytes,
                     int firstRow, int endRow) {
  for (int y = firstRow; y < endRow; ++y) {
    Pixel* out = Row(pixels, pitchBytes, y);
    const std::uint8_t* in = &frame.pixels[static_cast<std::size_t>(y) * pc::GraphicsWidth];
    for (int x = 0; x < pc::GraphicsWidth; ++x) out[x] = colours[in[x]];
  }
}

template <typename Pixel>
void ScanOutText(const pc::Frame& frame, const TextColoursOf<Pixel>& colours, Pixel* pixels, int pitchBytes,
                 int firstRow, int endRow) {
  const NineDotFont& font = TheNineDotFont();
  bool blinkVisible = pc::BlinkingCharactersShown(frame);
  bool cursorVisible = pc::CursorShown(frame);
  int cursorFirst = frame.cursorStart & pc::cursor::LineMask;
  int cursorLast = frame.cursorEnd & pc::cursor::LineMask;
  int shift = frame.presetRowScan & 0x1F;
  for (int y = firstRow; y < endRow; ++y) {
    int scanLine = y + shift;
    int row = scanLine / CellHeight;
    int line = scanLine % CellHeight;
    // A start line below the end line on screen matches nothing, so no cursor appears.
    bool cursorLine = cursorVisible && line >= cursorFirst && line <= cursorLast;
    Pixel* out = Row(pixels, pitchBytes, y);
    for (int column = 0; column < pc::TextColumns; ++column, out += CellWidth) {
      std::uint8_t character = ' ';
      std::uint8_t attribute = 0;
      // Rows that the shift brings in past the text have no cells to read; they stay blanks with
      // attribute 0.
      if (row < pc::TextRows) {
        character = frame.text[(row * pc::TextColumns + column) * 2];
        attribute = frame.text[(row * pc::TextColumns + column) * 2 + 1];
      }
      std::uint16_t lit = (attribute & 0x80) == 0 || blinkVisible ? font[character][line] : 0;
      // Comes after blinking, so the cursor shows even over a character that is blinked off.
      if (cursorLine && row * pc::TextColumns + column == frame.cursorCell) lit = AllNineLit;
      Pixel foreground = colours[attribute & 0x0F];
      // Three bits only, since bit 7 of the attribute is the blink flag: 0x9F is colour 15 on 1,
      // blinking.
      Pixel background = colours[(attribute >> 4) & 0x07];
      for (int x = 0; x < CellWidth; ++x) out[x] = (lit >> (CellWidth - 1 - x)) & 1 ? foreground : background;
    }
  }
}

// The template bodies are visible only here, so each pixel type that callers use must be
// instantiated by name.
template void ScanOutGraphics(const pc::Frame&, const GraphicsColoursOf<std::uint8_t>&, std::uint8_t*, int, int, int);
template void ScanOutGraphics(const pc::Frame&, const GraphicsColoursOf<std::uint32_t>&, std::uint32_t*, int, int, int);
template void ScanOutText(const pc::Frame&, const TextColoursOf<std::uint8_t>&, std::uint8_t*, int, int, int);
template void ScanOutText(const pc::Frame&, const TextColoursOf<std::uint32_t>&, std::uint32_t*, int, int, int);

}  // namespace host
