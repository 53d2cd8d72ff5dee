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
// neighbouring changed tiles of a strip of rows together, each only as large as its changed
// pixels: the scene's dots, lens and cycling colour leave most of a strip alike.
constexpr int StripRows = 8;
constexpr int TileColumns = 32;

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

// Whether any of `count` pixels changed its index or has one of four recoloured indices: a
// branch-free loop of compares, which the compiler turns into vector instructions, where a table
// look-up for each pixel would not be.
bool AnyChanged(const std::uint8_t* now, const std::uint8_t* before, int count,
                const std::array<std::uint8_t, 4>& recoloured) {
  unsigned changed = 0;
  for (int x = 0; x < count; ++x) {
    std::uint8_t pixel = now[x];
    changed |= static_cast<unsigned>(pixel ^ before[x]) | (pixel == recoloured[0]) | (pixel == recoloured[1]) |
               (pixel == recoloured[2]) | (pixel == recoloured[3]);
  }
  return changed != 0;
}

SharpScaler::RowRange Union(SharpScaler::RowRange a, SharpScaler::RowRange b) {
  if (a.end <= a.first) return b;
  return {std::min(a.first, b.first), std::max(a.end, b.end)};
}

// The changes among rows `rows` of an image `width` wide, tile by tile, where `changedIn(y, first,
// end)` gives the run of changed pixels of row y within columns [first, end).
template <typename ChangedIn>
std::vector<SurfacePainter::Change> ChangedTiles(SharpScaler::RowRange rows, int width, ChangedIn changedIn) {
  std::vector<SurfacePainter::Change> changes;
  int tiles = (width + TileColumns - 1) / TileColumns;
  std::vector<SurfacePainter::Change> strip(static_cast<std::size_t>(tiles));
  for (int top = rows.first / StripRows * StripRows; top < rows.end; top += StripRows) {
    std::fill(strip.begin(), strip.end(), SurfacePainter::Change{});
    for (int y = std::max(top, rows.first); y < std::min(top + StripRows, rows.end); ++y) {
      for (int tile = 0; tile < tiles; ++tile) {
        SharpScaler::RowRange run = changedIn(y, tile * TileColumns, std::min((tile + 1) * TileColumns, width));
        if (run.end <= run.first) continue;
        strip[tile].rows = Union(strip[tile].rows, {y, y + 1});
        strip[tile].columns = Union(strip[tile].columns, run);
      }
    }
    // Neighbouring changed tiles go together.
    for (int tile = 0; tile < tiles; ++tile) {
      if (strip[tile].rows.end == 0) continue;
      SurfacePainter::Change change = strip[tile];
      for (; tile + 1 < tiles && strip[tile + 1].rows.end != 0; ++tile) {
        change.rows = Union(change.rows, strip[tile + 1].rows);
        change.columns = Union(change.columns, strip[tile + 1].columns);
      }
      changes.push_back(change);
    }
  }
  return changes;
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
// is compared, a quarter of the painted one, and only changed pixels are looked up.
std::vector<SurfacePainter::Change> SurfacePainter::TakeGraphics(const pc::Frame& frame, const SDL_PixelFormat* format,
                                                                 bool whole) {
  GraphicsColours colours;
  for (int i = 0; i < 256; ++i) colours[i] = Colour(frame, i, format);
  if (whole) {
    drawnColours = colours;
    ScanOutGraphics(frame, colours, drawn.data(), pc::GraphicsWidth * static_cast<int>(sizeof(std::uint32_t)));
    return {};
  }
  // The scene cycles one colour a frame; a fade recolours many.
  std::array<bool, 256> recoloured{};
  std::array<std::uint8_t, 4> few{};  // the first recoloured indices, the rest repeating the first
  std::size_t recolouredCount = 0;
  for (int i = 0; i < 256; ++i) {
    recoloured[i] = colours[i] != drawnColours[i];
    if (!recoloured[i]) continue;
    if (recolouredCount < few.size()) few[recolouredCount] = static_cast<std::uint8_t>(i);
    ++recolouredCount;
  }
  drawnColours = colours;
  std::fill(few.begin() + static_cast<std::ptrdiff_t>(std::min(recolouredCount, few.size())), few.end(), few[0]);
  auto changedIn = [&](int y, int first, int end) -> SharpScaler::RowRange {
    const std::uint8_t* now = &frame.pixels[static_cast<std::size_t>(y) * pc::GraphicsWidth];
    const std::uint8_t* before = &last.pixels[static_cast<std::size_t>(y) * pc::GraphicsWidth];
    bool unchanged = recolouredCount == 0
                         ? std::memcmp(now + first, before + first, static_cast<std::size_t>(end - first)) == 0
                         : recolouredCount <= few.size() && !AnyChanged(now + first, before + first, end - first, few);
    if (unchanged) return {0, 0};
    return DifferingRun(first, end, [&](int x) { return now[x] != before[x] || recoloured[now[x]]; });
  };
  std::vector<Change> changes = ChangedTiles({0, pc::GraphicsHeight}, pc::GraphicsWidth, changedIn);
  for (const Change& change : changes) {
    for (int y = change.rows.first; y < change.rows.end; ++y) {
      const std::uint8_t* in = &frame.pixels[static_cast<std::size_t>(y) * pc::GraphicsWidth];
      std::uint32_t* out = &drawn[static_cast<std::size_t>(y) * pc::GraphicsWidth];
      for (int x = change.columns.first; x < change.columns.end; ++x) out[x] = colours[in[x]];
    }
  }
  return changes;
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
std::vector<SurfacePainter::Change> SurfacePainter::TakeText(const pc::Frame& frame, const SDL_PixelFormat* format,
                                                             bool whole) {
  TextColours colours;
  for (int i = 0; i < 16; ++i) colours[i] = Colour(frame, pc::TextColourDacIndex[i], format);
  constexpr int PitchBytes = TextImageWidth * static_cast<int>(sizeof(std::uint32_t));
  if (whole) {
    ScanOutText(frame, colours, drawn.data(), PitchBytes);
    return {};
  }
  SharpScaler::RowRange rows = TextRowsToRender(frame);
  if (rows.end <= rows.first) return {};
  ScanOutText(frame, colours, rendered.data(), PitchBytes, rows.first, rows.end);
  auto at = [](std::vector<std::uint32_t>& image, int y) {
    return &image[static_cast<std::size_t>(y) * TextImageWidth];
  };
  auto changedIn = [&](int y, int first, int end) -> SharpScaler::RowRange {
    const std::uint32_t* now = at(rendered, y);
    const std::uint32_t* before = at(drawn, y);
    if (std::memcmp(now + first, before + first, static_cast<std::size_t>(end - first) * sizeof(std::uint32_t)) == 0) {
      return {0, 0};
    }
    return DifferingRun(first, end, [&](int x) { return now[x] != before[x]; });
  };
  std::vector<Change> changes = ChangedTiles(rows, TextImageWidth, changedIn);
  for (const Change& change : changes) {
    for (int y = change.rows.first; y < change.rows.end; ++y) {
      std::copy(at(rendered, y) + change.columns.first, at(rendered, y) + change.columns.end,
                at(drawn, y) + change.columns.first);
    }
  }
  return changes;
}

std::vector<Rect> SurfacePainter::Paint(const pc::Frame& frame, const Canvas& canvas, bool changed) {
  bool graphics = frame.mode == pc::VideoMode::Graphics320x200;
  Size frameSize = ScanOutSize(frame.mode);
  bool whole = !Prepared(frameSize, canvas);
  if (!whole && !changed) return {};
  std::vector<Change> changes =
      graphics ? TakeGraphics(frame, canvas.format, whole) : TakeText(frame, canvas.format, whole);
  last = frame;
  int pitchBytes = frameSize.width * static_cast<int>(sizeof(std::uint32_t));
  std::uint32_t* pictureStart = CanvasRow(canvas, picture.y) + picture.x;
  if (whole) {
    scaler->Scale(drawn.data(), pitchBytes, pictureStart, canvas.pitchBytes);
    return {{0, 0, canvas.size.width, canvas.size.height}};
  }
  // Every change is taken into `drawn` before any is scaled: a blended pixel reads two tiles.
  std::vector<Rect> parts;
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
