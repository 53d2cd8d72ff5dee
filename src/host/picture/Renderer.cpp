#include "Renderer.h"

#include "VgaFont.h"
#include "pc/CursorShape.h"
#include "pc/DefaultPalette.h"

namespace host {

namespace {

constexpr int CellWidth = 9;
constexpr int CellHeight = 16;
constexpr int TextWidth = pc::TextColumns * CellWidth;
constexpr int TextHeight = pc::TextRows * CellHeight;

void Put(std::uint8_t* pixel, const std::uint8_t* dacEntry) {
  pixel[0] = DacToByte(dacEntry[0]);
  pixel[1] = DacToByte(dacEntry[1]);
  pixel[2] = DacToByte(dacEntry[2]);
  pixel[3] = 0xFF;
}

void RenderGraphics(const pc::Frame& frame, RgbaImage& image) {
  image.Resize(pc::GraphicsWidth, pc::GraphicsHeight);
  for (int i = 0; i < pc::GraphicsWidth * pc::GraphicsHeight; ++i) {
    Put(&image.rgba[static_cast<std::size_t>(i) * 4], &frame.dac[frame.pixels[i] * 3]);
  }
}

// The ninth column of a cell repeats the eighth for the line-drawing characters only.
bool GlyphBit(const VgaFont& font, std::uint8_t character, int line, int x) {
  if (x == 8) {
    if (character < 0xC0 || character > 0xDF) return false;
    x = 7;
  }
  return (font[character][line] >> (7 - x)) & 1;
}

// Calls plot(x, y, colour) with the text colour number 0..15 of every pixel of the 720 x 400 screen.
template <typename Plot>
void DrawText(const pc::Frame& frame, Plot plot) {
  const VgaFont& font = TheVgaFont();
  bool blinkVisible = pc::BlinkingCharactersShown(frame);
  bool cursorVisible = pc::CursorShown(frame);
  int cursorFirst = frame.cursorStart & pc::cursor::LineMask;
  int cursorLast = frame.cursorEnd & pc::cursor::LineMask;
  int shift = frame.presetRowScan & 0x1F;
  for (int y = 0; y < TextHeight; ++y) {
    int scanLine = y + shift;
    int row = scanLine / CellHeight;
    int line = scanLine % CellHeight;
    for (int column = 0; column < pc::TextColumns; ++column) {
      std::uint8_t character = ' ';
      std::uint8_t attribute = 0;
      if (row < pc::TextRows) {
        character = frame.text[(row * pc::TextColumns + column) * 2];
        attribute = frame.text[(row * pc::TextColumns + column) * 2 + 1];
      }
      int foreground = attribute & 0x0F;
      int background = (attribute >> 4) & 0x07;
      bool showGlyph = (attribute & 0x80) == 0 || blinkVisible;
      bool cursorHere = cursorVisible && row * pc::TextColumns + column == frame.cursorCell && line >= cursorFirst &&
                        line <= cursorLast;
      for (int x = 0; x < CellWidth; ++x) {
        bool lit = cursorHere || (showGlyph && GlyphBit(font, character, line, x));
        plot(column * CellWidth + x, y, lit ? foreground : background);
      }
    }
  }
}

void RenderText(const pc::Frame& frame, RgbaImage& image) {
  image.Resize(TextWidth, TextHeight);
  DrawText(frame,
           [&](int x, int y, int colour) { Put(image.Pixel(x, y), &frame.dac[pc::TextColourDacIndex[colour] * 3]); });
}

}  // namespace

void RenderFrame(const pc::Frame& frame, RgbaImage& image) {
  if (frame.mode == pc::VideoMode::Graphics320x200) {
    RenderGraphics(frame, image);
  } else {
    RenderText(frame, image);
  }
}

void RenderIndexed(const pc::Frame& frame, IndexedImage& image) {
  if (frame.mode == pc::VideoMode::Graphics320x200) {
    image.width = pc::GraphicsWidth;
    image.height = pc::GraphicsHeight;
    image.indices.assign(frame.pixels.begin(), frame.pixels.end());
    image.palette.resize(frame.dac.size());
    for (std::size_t i = 0; i < frame.dac.size(); ++i) image.palette[i] = DacToByte(frame.dac[i]);
    return;
  }
  image.width = TextWidth;
  image.height = TextHeight;
  image.indices.resize(static_cast<std::size_t>(TextWidth) * TextHeight);
  DrawText(frame, [&](int x, int y, int colour) {
    image.indices[static_cast<std::size_t>(y) * TextWidth + x] = static_cast<std::uint8_t>(colour);
  });
  image.palette.resize(pc::TextColourDacIndex.size() * 3);
  for (std::size_t colour = 0; colour < pc::TextColourDacIndex.size(); ++colour) {
    for (int component = 0; component < 3; ++component) {
      image.palette[colour * 3 + component] = DacToByte(frame.dac[pc::TextColourDacIndex[colour] * 3 + component]);
    }
  }
}

}  // namespace host
