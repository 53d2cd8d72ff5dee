#include "SurfacePainter.h"

#include <algorithm>
#include <cstring>

#include "host/picture/Renderer.h"
#include "host/picture/ScanOut.h"
#include "pc/DefaultPalette.h"

namespace host {

namespace {

constexpr int TextRowBytes = pc::TextColumns * 2;
// Changes are found and sent to the display by tiles of this many rows and columns of the frame,
// each only as large as its changed pixels, neighbours in a strip of rows together where that
// adds little: the scene's dots, lens and cycling colour leave most of a strip alike.
constexpr int StripRows = 8;
constexpr int TileColumns = 16;
// What one more part costs (setting up its scaling, one more rectangle for the display), in
// frame pixels: two parts go together when the one that holds both is at most this larger.
constexpr int PartCost = 32;

std::uint32_t Colour(const pc::Frame& frame, int dacIndex, const SDL_PixelFormat* format) {
  const std::uint8_t* entry = &frame.dac[static_cast<std::size_t>(dacIndex) * 3];
  return SDL_MapRGB(format, DacToByte(entry[0]), DacToByte(entry[1]), DacToByte(entry[2]));
}

std::uint32_t* CanvasRow(const Canvas& canvas, int y) {
  return reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(canvas.pixels) +
                                          static_cast<std::ptrdiff_t>(canvas.pitchBytes) * y);
}

// The first and one past the last of [first, end) for which `differs` holds; empty when none.
template <typename Differs>
SharpScaler::RowRange DifferingRun(int first, int end, Differs differs) {
  while (first < end && !differs(first)) ++first;
  if (first == end) return {0, 0};
  while (!differs(end - 1)) --end;
  return {first, end};
}

SharpScaler::RowRange Union(SharpScaler::RowRange a, SharpScaler::RowRange b) {
  if (a.end <= a.first) return b;
  return {std::min(a.first, b.first), std::max(a.end, b.end)};
}

int Area(const SurfacePainter::Change& change) {
  return (change.rows.end - change.rows.first) * (change.columns.end - change.columns.first);
}

SurfacePainter::Change Union(const SurfacePainter::Change& a, const SurfacePainter::Change& b) {
  return {Union(a.rows, b.rows), Union(a.columns, b.columns)};
}

// The changes among rows `rows` of an image `width` wide, tile by tile, into `changes`, where
// `rowRuns(y, add)` calls `add` for each tile of row y with changed pixels; `strip` is room for
// one strip's tiles.
template <typename RowRuns>
void FindChangedTiles(SharpScaler::RowRange rows, int width, RowRuns rowRuns,
                      std::vector<SurfacePainter::Change>& strip, std::vector<SurfacePainter::Change>& changes) {
  changes.clear();
  strip.resize(static_cast<std::size_t>((width + TileColumns - 1) / TileColumns));
  for (int top = rows.first / StripRows * StripRows; top < rows.end; top += StripRows) {
    std::fill(strip.begin(), strip.end(), SurfacePainter::Change{});
    for (int y = std::max(top, rows.first); y < std::min(top + StripRows, rows.end); ++y) {
      rowRuns(y, [&strip, y](int tile, SharpScaler::RowRange run) {
        strip[tile].rows = Union(strip[tile].rows, {y, y + 1});
        strip[tile].columns = Union(strip[tile].columns, run);
      });
    }
    // From left to right, each changed tile joins the part before it where that adds little.
    SurfacePainter::Change part;
    for (const SurfacePainter::Change& tile : strip) {
      if (tile.rows.end == 0) continue;
      SurfacePainter::Change joined = Union(part, tile);
      if (part.rows.end != 0 && Area(joined) > Area(part) + Area(tile) + PartCost) {
        changes.push_back(part);
        joined = tile;
      }
      part = joined;
    }
    if (part.rows.end != 0) changes.push_back(part);
  }
}

// Each tile's run of marked pixels in a graphics row of `marks` (non-zero where a pixel changed),
// a tile looked at a word at a time first.
template <typename AddRun>
void MarkedRuns(const std::uint8_t* marks, AddRun add) {
  static_assert(pc::GraphicsWidth % TileColumns == 0 && TileColumns % sizeof(std::uint64_t) == 0);
  constexpr int WordBytes = sizeof(std::uint64_t);
  for (int tile = 0; tile < pc::GraphicsWidth / TileColumns; ++tile) {
    int first = tile * TileColumns, end = first + TileColumns;
    std::uint64_t any = 0;
    for (int x = first; x < end; x += WordBytes) {
      std::uint64_t word = 0;
      std::memcpy(&word, marks + x, WordBytes);
      any |= word;
    }
    if (any != 0) add(tile, DifferingRun(first, end, [&](int column) { return marks[column] != 0; }));
  }
}

// The palette indices whose colours changed since the last frame painted.
struct Recolouring {
  std::array<bool, 256> recoloured{};
  std::array<std::uint8_t, 4> few{};  // the first recoloured indices, the rest repeating the first
  int count = 0;
};

// Marks the pixels of a graphics row that changed: their index did, or the colour at it did. The
// scene cycles one colour a frame, which a few compares find (the compiler turns the loop into
// vector instructions, where a table look-up for each pixel would not be); a fade recolours many.
void MarkChangedPixels(const std::uint8_t* now, const std::uint8_t* before, const Recolouring& recolouring,
                       std::uint8_t* marks) {
  // Copies: a store through `marks` might otherwise change what the compares read.
  std::uint8_t a = recolouring.few[0], b = recolouring.few[1], c = recolouring.few[2], d = recolouring.few[3];
  if (recolouring.count == 0) {
    for (int x = 0; x < pc::GraphicsWidth; ++x) marks[x] = now[x] ^ before[x];
  } else if (recolouring.count <= static_cast<int>(recolouring.few.size())) {
    auto is = [](std::uint8_t pixel, std::uint8_t index) { return pixel == index ? 0xFF : 0; };
    for (int x = 0; x < pc::GraphicsWidth; ++x) {
      std::uint8_t pixel = now[x];
      marks[x] =
          static_cast<std::uint8_t>((pixel ^ before[x]) | is(pixel, a) | is(pixel, b) | is(pixel, c) | is(pixel, d));
    }
  } else {
    for (int x = 0; x < pc::GraphicsWidth; ++x) {
      marks[x] = static_cast<std::uint8_t>((now[x] ^ before[x]) | recolouring.recoloured[now[x]]);
    }
  }
}

}  // namespace

bool SurfacePainter::Prepared(Size frameSize, const Canvas& canvas) {
  if (scaler && scaler->Source() == frameSize && canvasSize == canvas.size && canvasFormat == canvas.format->format) {
    return true;
  }
  picture = PictureRect(canvas.size);
  canvasSize = canvas.size;
  canvasFormat = canvas.format->format;
  scaler.emplace(frameSize, Size{picture.width, picture.height});
  std::size_t count = static_cast<std::size_t>(frameSize.width) * frameSize.height;
  drawn.assign(count, 0);
  rendered.assign(count, 0);
  std::uint32_t black = SDL_MapRGB(canvas.format, 0, 0, 0);
  for (int y = 0; y < canvas.size.height; ++y) std::fill_n(CanvasRow(canvas, y), canvas.size.width, black);
  return false;
}

// A pixel changed when its palette index did or the colour at its index did: the indexed frame
// is compared, a quarter of the painted one, and only changed pixels and colours are looked up.
void SurfacePainter::TakeGraphics(const pc::Frame& frame, const SDL_PixelFormat* format, bool whole) {
  changes.clear();
  if (whole) {
    for (int i = 0; i < 256; ++i) drawnColours[i] = Colour(frame, i, format);
    ScanOutGraphics(frame, drawnColours, drawn.data(), pc::GraphicsWidth * static_cast<int>(sizeof(std::uint32_t)));
    last = frame;
    return;
  }
  // Only the colours whose DAC entries changed are looked up again.
  Recolouring recolouring;
  if (frame.dac != last.dac) {
    for (int i = 0; i < 256; ++i) {
      if (std::memcmp(&frame.dac[i * 3], &last.dac[i * 3], 3) == 0) continue;
      std::uint32_t colour = Colour(frame, i, format);
      if (colour == drawnColours[i]) continue;
      drawnColours[i] = colour;
      recolouring.recoloured[i] = true;
      if (recolouring.count < static_cast<int>(recolouring.few.size())) {
        recolouring.few[recolouring.count] = static_cast<std::uint8_t>(i);
      }
      ++recolouring.count;
    }
    last.dac = frame.dac;
  }
  std::fill(recolouring.few.begin() + std::min<std::ptrdiff_t>(recolouring.count, recolouring.few.size()),
            recolouring.few.end(), recolouring.few[0]);
  std::array<std::uint8_t, pc::GraphicsWidth> marks;
  auto rowRuns = [&](int y, auto add) {
    const std::uint8_t* now = &frame.pixels[static_cast<std::size_t>(y) * pc::GraphicsWidth];
    const std::uint8_t* before = &last.pixels[static_cast<std::size_t>(y) * pc::GraphicsWidth];
    if (recolouring.count == 0 && std::memcmp(now, before, pc::GraphicsWidth) == 0) return;
    MarkChangedPixels(now, before, recolouring, marks.data());
    MarkedRuns(marks.data(), add);
  };
  FindChangedTiles({0, pc::GraphicsHeight}, pc::GraphicsWidth, rowRuns, strip, changes);
  // Outside the changes the last frame's pixels are the frame's already.
  for (const Change& change : changes) {
    for (int y = change.rows.first; y < change.rows.end; ++y) {
      std::size_t row = static_cast<std::size_t>(y) * pc::GraphicsWidth;
      const std::uint8_t* in = &frame.pixels[row];
      std::uint32_t* out = &drawn[row];
      for (int x = change.columns.first; x < change.columns.end; ++x) out[x] = drawnColours[in[x]];
      std::copy(in + change.columns.first, in + change.columns.end, &last.pixels[row] + change.columns.first);
    }
  }
}

SharpScaler::RowRange SurfacePainter::TextRowsToRender(const pc::Frame& frame) const {
  if (frame.dac != last.dac || frame.cursorStart != last.cursorStart || frame.cursorEnd != last.cursorEnd ||
      frame.cursorCell != last.cursorCell || frame.presetRowScan != last.presetRowScan) {
    return {0, TextImageHeight};
  }
  // A character row changes with its characters, with the cursor's blink when the cursor is in
  // it, and with the characters' blink when one of them blinks.
  bool cursorBlinked = pc::CursorShown(frame) != pc::CursorShown(last);
  bool charactersBlinked = pc::BlinkingCharactersShown(frame) != pc::BlinkingCharactersShown(last);
  SharpScaler::RowRange rows = DifferingRun(0, pc::TextRows, [&](int row) {
    const std::uint8_t* now = &frame.text[row * TextRowBytes];
    if (std::memcmp(now, &last.text[row * TextRowBytes], TextRowBytes) != 0) return true;
    if (cursorBlinked && frame.cursorCell / pc::TextColumns == row) return true;
    if (!charactersBlinked) return false;
    for (int column = 0; column < pc::TextColumns; ++column) {
      if ((now[column * 2 + 1] & 0x80) != 0) return true;
    }
    return false;
  });
  if (rows.end == 0) return rows;
  // Preset Row Scan moves every character row up by that many scan lines.
  int shift = frame.presetRowScan & 0x1F;
  return {std::max(rows.first * TextCellHeight - shift, 0),
          std::min(rows.end * TextCellHeight - shift, TextImageHeight)};
}

// Text is rendered where its characters changed and compared painted, pixel by pixel.
void SurfacePainter::TakeText(const pc::Frame& frame, const SDL_PixelFormat* format, bool whole) {
  changes.clear();
  TextColours colours;
  for (int i = 0; i < 16; ++i) colours[i] = Colour(frame, pc::TextColourDacIndex[i], format);
  constexpr int PitchBytes = TextImageWidth * static_cast<int>(sizeof(std::uint32_t));
  if (whole) {
    ScanOutText(frame, colours, drawn.data(), PitchBytes);
    last = frame;
    return;
  }
  SharpScaler::RowRange rows = TextRowsToRender(frame);
  last = frame;
  if (rows.end <= rows.first) return;
  ScanOutText(frame, colours, rendered.data(), PitchBytes, rows.first, rows.end);
  auto at = [](std::vector<std::uint32_t>& image, int y) {
    return &image[static_cast<std::size_t>(y) * TextImageWidth];
  };
  auto rowRuns = [&](int y, auto add) {
    const std::uint32_t* now = at(rendered, y);
    const std::uint32_t* before = at(drawn, y);
    for (int first = 0; first < TextImageWidth; first += TileColumns) {
      int end = std::min(first + TileColumns, TextImageWidth);
      std::size_t bytes = static_cast<std::size_t>(end - first) * sizeof(std::uint32_t);
      if (std::memcmp(now + first, before + first, bytes) == 0) continue;
      add(first / TileColumns, DifferingRun(first, end, [&](int x) { return now[x] != before[x]; }));
    }
  };
  FindChangedTiles(rows, TextImageWidth, rowRuns, strip, changes);
  for (const Change& change : changes) {
    for (int y = change.rows.first; y < change.rows.end; ++y) {
      std::copy(at(rendered, y) + change.columns.first, at(rendered, y) + change.columns.end,
                at(drawn, y) + change.columns.first);
    }
  }
}

const std::vector<Rect>& SurfacePainter::Paint(const pc::Frame& frame, const Canvas& canvas, bool changed) {
  parts.clear();
  bool graphics = frame.mode == pc::VideoMode::Graphics320x200;
  Size frameSize = ScanOutSize(frame.mode);
  bool whole = !Prepared(frameSize, canvas);
  if (!whole && !changed) return parts;
  if (graphics) {
    TakeGraphics(frame, canvas.format, whole);
  } else {
    TakeText(frame, canvas.format, whole);
  }
  int pitchBytes = frameSize.width * static_cast<int>(sizeof(std::uint32_t));
  std::uint32_t* pictureStart = CanvasRow(canvas, picture.y) + picture.x;
  if (whole) {
    scaler->Scale(drawn.data(), pitchBytes, pictureStart, canvas.pitchBytes);
    parts.push_back({0, 0, canvas.size.width, canvas.size.height});
    return parts;
  }
  // Every change is taken into `drawn` before any is scaled: a blended pixel reads two tiles.
  for (const Change& change : changes) {
    SharpScaler::RowRange band = scaler->DestinationRows(change.rows.first, change.rows.end);
    SharpScaler::RowRange across = scaler->DestinationColumns(change.columns.first, change.columns.end);
    scaler->ScalePart(drawn.data(), pitchBytes, pictureStart, canvas.pitchBytes, band, across);
    parts.push_back(
        {picture.x + across.first, picture.y + band.first, across.end - across.first, band.end - band.first});
  }
  return parts;
}

}  // namespace host
