#include "SurfacePainter.h"

#include <algorithm>
#include <cstring>

#include "DirectRenderer.h"
#include "Renderer.h"
#include "pc/DefaultPalette.h"

namespace host {

namespace {

constexpr Size GraphicsSize{pc::GraphicsWidth, pc::GraphicsHeight};
constexpr Size TextSize{720, 400};  // 80 x 25 cells of 9 x 16

std::uint32_t Colour(const pc::Frame& frame, int dacIndex, const SDL_PixelFormat* format) {
  const std::uint8_t* entry = &frame.dac[static_cast<std::size_t>(dacIndex) * 3];
  return SDL_MapRGB(format, DacToByte(entry[0]), DacToByte(entry[1]), DacToByte(entry[2]));
}

std::uint32_t* CanvasRow(const Canvas& canvas, int y) {
  return reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(canvas.pixels) +
                                          static_cast<std::ptrdiff_t>(canvas.pitchBytes) * y);
}

}  // namespace

void SurfacePainter::RenderFrame(const pc::Frame& frame, const SDL_PixelFormat* format) {
  int pitchBytes = scaler->Source().width * static_cast<int>(sizeof(std::uint32_t));
  if (frame.mode == pc::VideoMode::Graphics320x200) {
    GraphicsColours colours;
    for (int i = 0; i < 256; ++i) colours[i] = Colour(frame, i, format);
    RenderGraphicsInto(frame, colours, rendered.data(), pitchBytes);
  } else {
    TextColours colours;
    for (int i = 0; i < 16; ++i) colours[i] = Colour(frame, pc::TextColourDacIndex[i], format);
    RenderTextInto(frame, colours, rendered.data(), pitchBytes);
  }
}

void SurfacePainter::Prepare(Size frameSize, const Canvas& canvas) {
  if (scaler && scaler->Source().width == frameSize.width && scaler->Source().height == frameSize.height &&
      canvasSize.width == canvas.size.width && canvasSize.height == canvas.size.height &&
      canvasFormat == canvas.format->format) {
    return;
  }
  picture = PictureRect(canvas.size);
  canvasSize = canvas.size;
  canvasFormat = canvas.format->format;
  scaler.emplace(frameSize, Size{picture.width, picture.height});
  std::size_t count = static_cast<std::size_t>(frameSize.width) * frameSize.height;
  rendered.assign(count, 0);
  drawn.clear();  // nothing to compare with: all of it is drawn
  std::uint32_t black = SDL_MapRGB(canvas.format, 0, 0, 0);
  for (int y = 0; y < canvas.size.height; ++y) std::fill_n(CanvasRow(canvas, y), canvas.size.width, black);
}

Rect SurfacePainter::Paint(const pc::Frame& frame, const Canvas& canvas) {
  Size frameSize = frame.mode == pc::VideoMode::Graphics320x200 ? GraphicsSize : TextSize;
  Prepare(frameSize, canvas);
  RenderFrame(frame, canvas.format);
  bool whole = drawn.empty();
  int first = 0, end = frameSize.height;
  if (!whole) {
    auto rowDiffers = [&](int y) {
      std::size_t start = static_cast<std::size_t>(y) * frameSize.width;
      return std::memcmp(&drawn[start], &rendered[start], frameSize.width * sizeof(std::uint32_t)) != 0;
    };
    while (first < end && !rowDiffers(first)) ++first;
    if (first == end) return {};
    while (!rowDiffers(end - 1)) --end;
  }
  SharpScaler::RowRange rows = scaler->DestinationRows(first, end);
  std::uint32_t* pictureStart = CanvasRow(canvas, picture.y) + picture.x;
  scaler->Scale(rendered.data(), frameSize.width * static_cast<int>(sizeof(std::uint32_t)), pictureStart,
                canvas.pitchBytes, rows.first, rows.end);
  std::swap(drawn, rendered);
  if (rendered.empty()) rendered.assign(drawn.size(), 0);
  if (whole) return {0, 0, canvas.size.width, canvas.size.height};
  return {picture.x, picture.y + rows.first, picture.width, rows.end - rows.first};
}

}  // namespace host
