// The painter behind the window's software path: what it paints is the reference renderer's
// frame scaled sharply into the picture with black bars, and after the first paint it redraws
// and reports only the rows that read a changed row of the frame.
#include <gtest/gtest.h>
#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "host/Renderer.h"
#include "host/SharpScaler.h"
#include "host/SurfacePainter.h"
#include "host/VgaFont.h"
#include "pc/DefaultPalette.h"

namespace {

constexpr std::uint32_t Untouched = 0x5A5A5A5A;

struct FormatFree {
  void operator()(SDL_PixelFormat* format) const { SDL_FreeFormat(format); }
};

// A canvas whose pixels' bytes are red, green, blue and alpha, so that it compares with RgbaImage.
class RgbaCanvas {
 public:
  explicit RgbaCanvas(host::Size size)
      : format(SDL_AllocFormat(SDL_PIXELFORMAT_RGBA32)),
        pixels(static_cast<std::size_t>(size.width) * size.height, Untouched),
        size(size) {}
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
  std::vector<std::uint32_t> source(image.rgba.size() / 4), scaled(static_cast<std::size_t>(picture.width) * picture.height);
  std::memcpy(source.data(), image.rgba.data(), image.rgba.size());
  host::SharpScaler scaler({image.width, image.height}, picture);
  scaler.Scale(source.data(), image.width * 4, scaled.data(), picture.width * 4);
  return scaled;
}

std::uint32_t Black(const RgbaCanvas& canvas) { return SDL_MapRGB(canvas.format.get(), 0, 0, 0); }

// Every canvas pixel: the expected picture inside `picture`, black bars outside it, and where
// `band` is given, only its rows touched.
void ExpectCanvas(const RgbaCanvas& canvas, const pc::Frame& frame, const host::Rect& band, bool onlyBand) {
  host::Rect picture = host::PictureRect(canvas.size);
  std::vector<std::uint32_t> expected = ExpectedPicture(frame, {picture.width, picture.height});
  for (int y = 0; y < canvas.size.height; ++y) {
    bool inBand = y >= band.y && y < band.y + band.height;
    for (int x = 0; x < canvas.size.width; ++x) {
      bool inPicture = x >= picture.x && x < picture.x + picture.width && y >= picture.y && y < picture.y + picture.height;
      std::uint32_t want = inPicture ? expected[static_cast<std::size_t>(y - picture.y) * picture.width + x - picture.x]
                                     : Black(canvas);
      if (onlyBand && (!inBand || !inPicture)) want = Untouched;
      ASSERT_EQ(canvas.At(x, y), want) << x << "," << y;
    }
  }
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

TEST(SurfacePainter, TheFirstPaintIsTheWholeCanvasThenOnlyTheBandOfAChangedCell) {
  for (host::Size size : {host::Size{960, 720}, host::Size{1000, 500}, host::Size{1280, 1024}}) {
    RgbaCanvas canvas(size);
    host::SurfacePainter painter;
    pc::Frame frame = PromptFrame();
    host::Rect all = painter.Paint(frame, canvas.Canvas());
    EXPECT_EQ(all.width, size.width);
    EXPECT_EQ(all.height, size.height);
    ExpectCanvas(canvas, frame, all, false);

    canvas.Poison();
    EXPECT_EQ(painter.Paint(frame, canvas.Canvas()).height, 0);  // nothing changed: nothing drawn
    EXPECT_TRUE(std::all_of(canvas.pixels.begin(), canvas.pixels.end(), [](std::uint32_t p) { return p == Untouched; }));

    frame.text[(5 * 80 + 10) * 2] = 'A';  // one cell of character row 5, from scan line 80
    host::Rect band = painter.Paint(frame, canvas.Canvas());
    host::Rect picture = host::PictureRect(size);
    host::SharpScaler scaler({720, 400}, {picture.width, picture.height});
    // Only the glyph's lit lines differ from the blank that was there.
    const host::VgaFont& font = host::TheVgaFont();
    int first = 0, last = 15;
    while (font['A'][first] == 0) ++first;
    while (font['A'][last] == 0) --last;
    host::SharpScaler::RowRange rows = scaler.DestinationRows(80 + first, 80 + last + 1);
    EXPECT_EQ(band.y, picture.y + rows.first) << size.width;
    EXPECT_EQ(band.height, rows.end - rows.first) << size.width;
    EXPECT_EQ(band.x, picture.x);
    EXPECT_EQ(band.width, picture.width);
    ExpectCanvas(canvas, frame, band, true);
  }
}

TEST(SurfacePainter, TheCursorsBlinkRedrawsOnlyTheCursorsLines) {
  RgbaCanvas canvas({960, 720});
  host::SurfacePainter painter;
  pc::Frame frame = PromptFrame();
  frame.cursorStart = 14;
  frame.cursorEnd = 15;
  frame.cursorCell = 3 * 80 + 4;
  painter.Paint(frame, canvas.Canvas());
  canvas.Poison();
  frame.refresh = 8;  // the cursor's off phase
  host::Rect band = painter.Paint(frame, canvas.Canvas());
  host::SharpScaler::RowRange rows = host::SharpScaler({720, 400}, {960, 720}).DestinationRows(3 * 16 + 14, 3 * 16 + 16);
  EXPECT_EQ(band.y, rows.first);
  EXPECT_EQ(band.height, rows.end - rows.first);
  ExpectCanvas(canvas, frame, band, true);
  frame.refresh = 12;  // the same phase: nothing to draw
  EXPECT_EQ(painter.Paint(frame, canvas.Canvas()).height, 0);
}

TEST(SurfacePainter, GraphicsRedrawOnlyChangedRowsAndAColourNoPixelUsesChangesNothing) {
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
  EXPECT_EQ(painter.Paint(frame, canvas.Canvas()).height, 0);

  for (int x = 100; x < 120; ++x) frame.pixels[120 * 320 + x] = 250;
  frame.pixels[122 * 320 + 5] = 1;
  host::Rect band = painter.Paint(frame, canvas.Canvas());
  host::SharpScaler scaler({320, 200}, {960, 720});
  host::SharpScaler::RowRange rows = scaler.DestinationRows(120, 123);
  EXPECT_EQ(band.y, rows.first);
  EXPECT_EQ(band.height, rows.end - rows.first);
  ExpectCanvas(canvas, frame, band, true);

  // A new canvas (the window was resized) is painted whole again.
  RgbaCanvas wider({1100, 720});
  host::Rect all = painter.Paint(frame, wider.Canvas());
  EXPECT_EQ(all.width, 1100);
  ExpectCanvas(wider, frame, all, false);
}

}  // namespace
