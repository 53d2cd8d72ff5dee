// The painter behind the window's software path: what it paints is the reference renderer's
// frame scaled sharply into the picture with black bars, and after the first paint it redraws
// and reports only the parts that read changed pixels of the frame.
#include <gtest/gtest.h>
#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "host/picture/Renderer.h"
#include "host/picture/SharpScaler.h"
#include "host/picture/VgaFont.h"
#include "host/window/SurfacePainter.h"
#include "pc/DefaultPalette.h"

namespace {

constexpr std::uint32_t Untouched = 0x5A5A5A5A;

struct FormatFree {
  void operator()(SDL_PixelFormat* format) const { SDL_FreeFormat(format); }
};

// A canvas whose pixels' bytes are red, green, blue and alpha, so that it compares with RgbaImage.
class RgbaCanvas {
 public:
  explicit RgbaCanvas(host::Size canvasSize)
      : format(SDL_AllocFormat(SDL_PIXELFORMAT_RGBA32)),
        pixels(static_cast<std::size_t>(canvasSize.width) * canvasSize.height, Untouched),
        size(canvasSize) {}
  host::Canvas Canvas() { return {pixels.data(), size.width * 4, size, format.get()}; }
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * size.width + x]; }
  void Poison() { std::fill(pixels.begin(), pixels.end(), Untouched); }

  std::unique_ptr<SDL_PixelFormat, FormatFree> format;
  std::vector<std::uint32_t> pixels;
  host::Size size;
};

// The frame as the reference renderer draws it, scaled by the sharp scaler into the picture.
std::vector<std::uint32_t> ExpectedPicture(const pc::Frame& frame, host::Size picture) {
  host::RgbaImage image;
  host::RenderFrame(frame, image);
  std::vector<std::uint32_t> source(image.rgba.size() / 4),
      scaled(static_cast<std::size_t>(picture.width) * picture.height);
  std::memcpy(source.data(), image.rgba.data(), image.rgba.size());
  host::SharpScaler scaler({image.width, image.height}, picture);
  scaler.Scale(source.data(), image.width * 4, scaled.data(), picture.width * 4);
  return scaled;
}

std::uint32_t Black(const RgbaCanvas& canvas) { return SDL_MapRGB(canvas.format.get(), 0, 0, 0); }

bool Inside(const host::Rect& rect, int x, int y) {
  return x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
}

// Every canvas pixel: the expected picture inside the picture rectangle, black bars outside it;
// with `onlyParts`, what lies outside every one of `parts` untouched.
void ExpectCanvas(const RgbaCanvas& canvas, const pc::Frame& frame, const std::vector<host::Rect>& parts,
                  bool onlyParts) {
  host::Rect picture = host::PictureRect(canvas.size);
  std::vector<std::uint32_t> expected = ExpectedPicture(frame, {picture.width, picture.height});
  for (int y = 0; y < canvas.size.height; ++y) {
    for (int x = 0; x < canvas.size.width; ++x) {
      bool inPicture = Inside(picture, x, y);
      bool inParts =
          std::any_of(parts.begin(), parts.end(), [&](const host::Rect& part) { return Inside(part, x, y); });
      std::uint32_t want =
          inPicture ? expected[static_cast<std::size_t>(y - picture.y) * picture.width + x - picture.x] : Black(canvas);
      if (onlyParts && !inParts) want = Untouched;
      ASSERT_EQ(canvas.At(x, y), want) << x << "," << y;
    }
  }
}

// The smallest rectangle holding all the parts.
host::Rect Bounds(const std::vector<host::Rect>& parts) {
  if (parts.empty()) return {};
  int left = parts[0].x, top = parts[0].y, right = left, bottom = top;
  for (const host::Rect& part : parts) {
    left = std::min(left, part.x);
    top = std::min(top, part.y);
    right = std::max(right, part.x + part.width);
    bottom = std::max(bottom, part.y + part.height);
  }
  return {left, top, right - left, bottom - top};
}

// The rectangle of the picture that reads frame columns [columns) of frame rows [rows).
host::Rect Reading(host::Size frameSize, host::Size canvas, host::SharpScaler::RowRange rows,
                   host::SharpScaler::RowRange columns) {
  host::Rect picture = host::PictureRect(canvas);
  host::SharpScaler scaler(frameSize, {picture.width, picture.height});
  host::SharpScaler::RowRange down = scaler.DestinationRows(rows.first, rows.end);
  host::SharpScaler::RowRange across = scaler.DestinationColumns(columns.first, columns.end);
  return {picture.x + across.first, picture.y + down.first, across.end - across.first, down.end - down.first};
}

void ExpectSameRect(const host::Rect& got, const host::Rect& want) {
  EXPECT_EQ(got.x, want.x);
  EXPECT_EQ(got.y, want.y);
  EXPECT_EQ(got.width, want.width);
  EXPECT_EQ(got.height, want.height);
}

pc::Frame PromptFrame() {
  pc::Frame frame;
  frame.mode = pc::VideoMode::Text80x25;
  frame.dac = pc::DefaultTextPalette();
  for (int cell = 0; cell < pc::TextColumns * pc::TextRows; ++cell) {
    frame.text[cell * 2] = cell < 12 ? static_cast<std::uint8_t>("C:\\>NIGHTFRY"[cell]) : ' ';
    frame.text[cell * 2 + 1] = 0x07;
  }
  frame.cursorStart = 0x20;  // hidden, so that the blink phase plays no part
  return frame;
}

TEST(SurfacePainter, TheFirstPaintIsTheWholeCanvasThenOnlyThePartsOfAChangedCell) {
  for (host::Size size : {host::Size{960, 720}, host::Size{1000, 500}, host::Size{1280, 1024}}) {
    RgbaCanvas canvas(size);
    host::SurfacePainter painter;
    pc::Frame frame = PromptFrame();
    std::vector<host::Rect> all = painter.Paint(frame, canvas.Canvas());
    ASSERT_EQ(all.size(), 1u);
    ExpectSameRect(all[0], {0, 0, size.width, size.height});
    ExpectCanvas(canvas, frame, all, false);

    canvas.Poison();
    EXPECT_TRUE(painter.Paint(frame, canvas.Canvas()).empty());  // nothing changed: nothing drawn
    EXPECT_TRUE(
        std::all_of(canvas.pixels.begin(), canvas.pixels.end(), [](std::uint32_t p) { return p == Untouched; }));

    frame.text[(5 * 80 + 10) * 2] = 'A';  // the cell at column 10 of character row 5
    std::vector<host::Rect> parts = painter.Paint(frame, canvas.Canvas());
    // Only the glyph's lit pixels differ from the blank that was there.
    const host::VgaFont& font = host::TheVgaFont();
    int first = 0, last = 15, lit = 0;
    while (font['A'][first] == 0) ++first;
    while (font['A'][last] == 0) --last;
    for (int line = 0; line < 16; ++line) lit |= font['A'][line];
    int left = 0, right = 7;
    while ((lit & (0x80 >> left)) == 0) ++left;
    while ((lit & (0x80 >> right)) == 0) --right;
    ExpectSameRect(Bounds(parts), Reading({720, 400}, size, {80 + first, 80 + last + 1}, {90 + left, 90 + right + 1}));
    ExpectCanvas(canvas, frame, parts, true);
  }
}

TEST(SurfacePainter, TheCursorsBlinkRedrawsOnlyTheCursorsCell) {
  RgbaCanvas canvas({960, 720});
  host::SurfacePainter painter;
  pc::Frame frame = PromptFrame();
  frame.cursorStart = 14;
  frame.cursorEnd = 15;
  frame.cursorCell = 3 * 80 + 4;
  painter.Paint(frame, canvas.Canvas());
  canvas.Poison();
  frame.refresh = 8;  // the cursor's off phase
  std::vector<host::Rect> parts = painter.Paint(frame, canvas.Canvas());
  ExpectSameRect(Bounds(parts), Reading({720, 400}, {960, 720}, {3 * 16 + 14, 3 * 16 + 16}, {4 * 9, 5 * 9}));
  ExpectCanvas(canvas, frame, parts, true);
  frame.refresh = 12;  // the same phase: nothing to draw
  EXPECT_TRUE(painter.Paint(frame, canvas.Canvas()).empty());
}

TEST(SurfacePainter, GraphicsRedrawOnlyChangedPixelsTileByTileAndAColourNoPixelUsesChangesNothing) {
  RgbaCanvas canvas({960, 720});
  host::SurfacePainter painter;
  pc::Frame frame;
  frame.mode = pc::VideoMode::Graphics320x200;
  for (int i = 0; i < 256 * 3; ++i) frame.dac[i] = static_cast<std::uint8_t>((i * 11) % 64);
  for (int i = 0; i < pc::GraphicsWidth * pc::GraphicsHeight; ++i) frame.pixels[i] = static_cast<std::uint8_t>(i % 200);
  painter.Paint(frame, canvas.Canvas());
  ExpectCanvas(canvas, frame, {}, false);

  canvas.Poison();
  frame.dac[250 * 3] ^= 0x3F;  // colour 250 is on no pixel
  EXPECT_TRUE(painter.Paint(frame, canvas.Canvas()).empty());

  // In the strip of rows 120..127 (tiles of 16 columns): a change far from the others (tile 0), a
  // run across neighbouring tiles (4 and 5), and changes in neighbouring tiles (8 and 9) close
  // enough to go together, but not with one further right (tile 15); one in the next strip, one
  // far below.
  for (int x = 70; x < 90; ++x) frame.pixels[120 * 320 + x] = 250;
  frame.pixels[122 * 320 + 5] = 1;
  frame.pixels[121 * 320 + 140] = 1;
  frame.pixels[122 * 320 + 146] = 1;
  frame.pixels[126 * 320 + 250] = 1;
  frame.pixels[129 * 320 + 300] = 2;
  frame.pixels[190 * 320 + 160] = 3;
  std::vector<host::Rect> parts = painter.Paint(frame, canvas.Canvas());
  ASSERT_EQ(parts.size(), 6u);
  ExpectSameRect(parts[0], Reading({320, 200}, {960, 720}, {122, 123}, {5, 6}));
  ExpectSameRect(parts[1], Reading({320, 200}, {960, 720}, {120, 121}, {70, 90}));
  ExpectSameRect(parts[2], Reading({320, 200}, {960, 720}, {121, 123}, {140, 147}));
  ExpectSameRect(parts[3], Reading({320, 200}, {960, 720}, {126, 127}, {250, 251}));
  ExpectSameRect(parts[4], Reading({320, 200}, {960, 720}, {129, 130}, {300, 301}));
  ExpectSameRect(parts[5], Reading({320, 200}, {960, 720}, {190, 191}, {160, 161}));
  ExpectCanvas(canvas, frame, parts, true);

  // A new colour for the pixels of colour 250 (now only row 120's) redraws only them.
  canvas.Poison();
  frame.dac[250 * 3 + 1] ^= 0x3F;
  parts = painter.Paint(frame, canvas.Canvas());
  ASSERT_EQ(parts.size(), 1u);
  ExpectSameRect(parts[0], Reading({320, 200}, {960, 720}, {120, 121}, {70, 90}));
  ExpectCanvas(canvas, frame, parts, true);

  // A new canvas (the window was resized) is painted whole again.
  RgbaCanvas wider({1100, 720});
  std::vector<host::Rect> all = painter.Paint(frame, wider.Canvas());
  ASSERT_EQ(all.size(), 1u);
  ExpectSameRect(all[0], {0, 0, 1100, 720});
  ExpectCanvas(wider, frame, all, false);
}

// Whatever changes from frame to frame (a few pixels, a block, one colour, a fade of many, all
// at once or nothing), the canvas always shows the whole of the newest frame.
TEST(SurfacePainter, EverySequenceOfChangesLeavesTheNewestFrameOnTheCanvas) {
  for (host::Size size : {host::Size{960, 720}, host::Size{1000, 750}}) {
    RgbaCanvas canvas(size);
    host::SurfacePainter painter;
    std::mt19937 random(5);
    auto below = [&](int limit) { return static_cast<int>(random() % static_cast<unsigned>(limit)); };
    pc::Frame frame;
    frame.mode = pc::VideoMode::Graphics320x200;
    for (std::uint8_t& value : frame.dac) value = static_cast<std::uint8_t>(below(64));
    for (std::uint8_t& pixel : frame.pixels) pixel = static_cast<std::uint8_t>(below(256));
    painter.Paint(frame, canvas.Canvas());
    for (int step = 0; step < 24; ++step) {
      int kind = step % 6;
      if (kind == 0 || kind == 4) {
        for (int i = 0; i < 40; ++i) frame.pixels[below(320 * 200)] = static_cast<std::uint8_t>(below(256));
      }
      if (kind == 1 || kind == 4) {
        int left = below(300), top = below(180), index = below(256);
        for (int y = top; y < top + 1 + below(20); ++y)
          std::fill_n(&frame.pixels[y * 320 + left], 1 + below(20), index);
      }
      if (kind == 2 || kind == 4) frame.dac[below(256 * 3)] ^= 0x21;
      if (kind == 3) {
        for (int i = 0; i < 256 * 3; i += 3) frame.dac[i] = static_cast<std::uint8_t>(frame.dac[i] / 2);
      }
      painter.Paint(frame, canvas.Canvas());
      ExpectCanvas(canvas, frame, {}, false);
    }
  }
}

}  // namespace
