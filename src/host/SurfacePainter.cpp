/*
 * Draws a frame again only where it differs from the one before, narrowing the work in steps.
 * Paint first has Prepared check that the scaler, canvas size and format still fit; if not, the
 * whole canvas is repainted. Otherwise RowsToRender compares the frame's data with the last frame
 * to find rows that may differ, Render draws those into rendered, and TakeChanges compares their
 * pixels with drawn and copies over what changed. The scaler reads only drawn. A canvas that still
 * fits is taken to hold the last painting, so the caller must call Forget when its contents are
 * lost.
 */
#include "SurfacePainter.h"

#include <algorithm>
#include <cstring>

#include "DirectRenderer.h"
#include "Renderer.h"
#include "pc/DefaultPalette.h"

namespace host {

namespace {

constexpr Size GraphicsSize{pc::GraphicsWidth, pc::GraphicsHeight};
constexpr Size TextSize{TextImageWidth, TextImageHeight};
constexpr int TextRowBytes = pc::TextColumns * 2;
// Changes are sent to the display by strips of this many rows of the frame, each only as wide as
// its changed pixels: the scene's dots, lens and cycling colour leave most of a strip alike.
constexpr int StripRows = 8;

// DAC entries are three bytes each, so index 5 starts at byte 15. The result is already a pixel
// value of the canvas, so nothing after the rendering converts colours.
std::uint32_t Colour(const pc::Frame& frame, int dacIndex, const SDL_PixelFormat* format) {
  const std::uint8_t* entry = &frame.dac[static_cast<std::size_t>(dacIndex) * 3];
  return SDL_MapRGB(format, DacToByte(entry[0]), DacToByte(entry[1]), DacToByte(entry[2]));
}

std::uint32_t* CanvasRow(const Canvas& canvas, int y) {
  return reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(canvas.pixels) +
                                          static_cast<std::ptrdiff_t>(canvas.pitchBytes) * y);
}

// The first and one past the last of `count` rows for which `differs` holds; empty when none.
template <typename Differs>
SharpScaler::RowRange ChangedRows(int first, int end, Differs differs) {
  while (first < end && !differs(first)) ++first;
  // An end of 0 stands for no rows, and RowsToRender tests for it. Past this point a differing row
  // exists, so the backward scan needs no bound. Rows in between are included: changes in 3 and 7
  // give {3, 8}.
  if (first == end) return {0, 0};
  while (!differs(end - 1)) --end;
  return {first, end};
}

}  // namespace

bool SurfacePainter::Prepared(Size frameSize, const Canvas& canvas) {
  if (scaler && scaler->Source().width == frameSize.width && scaler->Source().height == frameSize.height &&
      canvasSize.width == canvas.size.width && canvasSize.height == canvas.size.height &&
      canvasFormat == canvas.format->format) {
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
  // The scaler writes only inside the picture, so the bars get their black here.
  for (int y = 0; y < canvas.size.height; ++y) std::fill_n(CanvasRow(canvas, y), canvas.size.width, black);
  return false;
}

SharpScaler::RowRange SurfacePainter::RowsToRender(const pc::Frame& frame, int imageHeight) const {
  // A palette change redraws all rows, whether they use the colour or not; TakeChanges later drops
  // those whose pixels came out the same.
  if (frame.mode != last.mode || frame.dac != last.dac) return {0, imageHeight};
  if (frame.mode == pc::VideoMode::Graphics320x200) {
    return ChangedRows(0, pc::GraphicsHeight, [&](int y) {
      std::size_t start = static_cast<std::size_t>(y) * pc::GraphicsWidth;
      return std::memcmp(&frame.pixels[start], &last.pixels[start], pc::GraphicsWidth) != 0;
    });
  }
  if (frame.cursorStart != last.cursorStart || frame.cursorEnd != last.cursorEnd ||
      frame.cursorCell != last.cursorCell || frame.presetRowScan != last.presetRowScan) {
    return {0, imageHeight};
  }
  // A character row changes with its characters, with the cursor's blink when the cursor is in
  // it, and with the characters' blink when one of them blinks.
  bool cursorBlinked = CursorShown(frame) != CursorShown(last);
  bool charactersBlinked = BlinkingCharactersShown(frame) != BlinkingCharactersShown(last);
  SharpScaler::RowRange rows = ChangedRows(0, pc::TextRows, [&](int row) {
    const std::uint8_t* now = &frame.text[row * TextRowBytes];
    if (std::memcmp(now, &last.text[row * TextRowBytes], TextRowBytes) != 0) return true;
    if (cursorBlinked && frame.cursorCell / pc::TextColumns == row) return true;
    if (!charactersBlinked) return false;
    for (int column = 0; column < pc::TextColumns; ++column) {
      // The second byte of each cell is its attribute, and the top bit of that makes the character
      // blink.
      if ((now[column * 2 + 1] & 0x80) != 0) return true;
    }
    return false;
  });
  if (rows.end == 0) return rows;
  // Preset Row Scan moves every character row up by that many scan lines.
  int shift = frame.presetRowScan & 0x1F;
  return {std::max(rows.first * TextCellHeight - shift, 0), std::min(rows.end * TextCellHeight - shift, imageHeight)};
}

void SurfacePainter::Render(const pc::Frame& frame, const SDL_PixelFormat* format, SharpScaler::RowRange rows) {
  int pitchBytes = scaler->Source().width * static_cast<int>(sizeof(std::uint32_t));
  if (frame.mode == pc::VideoMode::Graphics320x200) {
    GraphicsColours colours;
    for (int i = 0; i < 256; ++i) colours[i] = Colour(frame, i, format);
    RenderGraphicsInto(frame, colours, rendered.data(), pitchBytes, rows.first, rows.end);
  } else {
    TextColours colours;
    for (int i = 0; i < 16; ++i) colours[i] = Colour(frame, pc::TextColourDacIndex[i], format);
    RenderTextInto(frame, colours, rendered.data(), pitchBytes, rows.first, rows.end);
  }
}

std::vector<SurfacePainter::Change> SurfacePainter::TakeChanges(SharpScaler::RowRange rows, int imageWidth) {
  std::vector<Change> changes;
  auto at = [imageWidth](std::vector<std::uint32_t>& image, int y) {
    return &image[static_cast<std::size_t>(y) * imageWidth];
  };
  // Strips start at multiples of StripRows, so rows 10 to 19 fall into strips 8 and 16, the first
  // entered at row 10.
  for (int strip = rows.first / StripRows * StripRows; strip < rows.end; strip += StripRows) {
    // The columns start inside out, so that the first changed row sets both ends through min and
    // max.
    Change change{{0, 0}, {imageWidth, 0}};
    for (int y = std::max(strip, rows.first); y < std::min(strip + StripRows, rows.end); ++y) {
      const std::uint32_t* before = at(drawn, y);
      const std::uint32_t* now = at(rendered, y);
      if (std::memcmp(before, now, static_cast<std::size_t>(imageWidth) * sizeof(std::uint32_t)) == 0) continue;
      // The two rows are known to differ, so both scans stop at a differing pixel before they
      // leave the row.
      int left = 0, right = imageWidth;
      while (before[left] == now[left]) ++left;
      while (before[right - 1] == now[right - 1]) --right;
      if (change.rows.end == 0) change.rows.first = y;
      change.rows.end = y + 1;
      change.columns = {std::min(change.columns.first, left), std::max(change.columns.end, right)};
    }
    if (change.rows.end == 0) continue;
    std::copy(at(rendered, change.rows.first), at(rendered, change.rows.end), at(drawn, change.rows.first));
    changes.push_back(change);
  }
  return changes;
}

std::vector<Rect> SurfacePainter::Paint(const pc::Frame& frame, const Canvas& canvas) {
  Size frameSize = frame.mode == pc::VideoMode::Graphics320x200 ? GraphicsSize : TextSize;
  bool whole = !Prepared(frameSize, canvas);
  SharpScaler::RowRange rows =
      whole ? SharpScaler::RowRange{0, frameSize.height} : RowsToRender(frame, frameSize.height);
  // Stored after RowsToRender has compared with the old one, and before the early return, so that
  // the next paint compares with this frame even when nothing was drawn.
  last = frame;
  if (rows.end <= rows.first) return {};
  Render(frame, canvas.format, rows);
  int pitchBytes = frameSize.width * static_cast<int>(sizeof(std::uint32_t));
  std::uint32_t* pictureStart = CanvasRow(canvas, picture.y) + picture.x;
  if (whole) {
    std::swap(drawn, rendered);
    scaler->Scale(drawn.data(), pitchBytes, pictureStart, canvas.pitchBytes);
    return {{0, 0, canvas.size.width, canvas.size.height}};
  }
  // Every changed row is taken before any is scaled: a blended row reads two strips.
  std::vector<Rect> parts;
  for (const Change& change : TakeChanges(rows, frameSize.width)) {
    // A destination row that blends source rows 7 and 8 belongs to the bands of both strips. It
    // may be painted twice, with the same result, since drawn is complete by now.
    SharpScaler::RowRange band = scaler->DestinationRows(change.rows.first, change.rows.end);
    SharpScaler::RowRange across = scaler->DestinationColumns(change.columns.first, change.columns.end);
    scaler->ScalePart(drawn.data(), pitchBytes, pictureStart, canvas.pitchBytes, band, across);
    parts.push_back(
        {picture.x + across.first, picture.y + band.first, across.end - across.first, band.end - band.first});
  }
  return parts;
}

}  // namespace host
