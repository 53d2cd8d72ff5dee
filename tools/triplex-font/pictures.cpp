// triplex-font-pictures: draws the Triplex font through the graphics kernel on an emulated PC,
// with the intro's own graphics start-up and side-text drawing, and saves two pictures to look
// at: every side-text line of the scene as the scene draws it into screen columns 296..319, and
// a line of horizontal text in sizes 1 to 4.
//
//   triplex-font-pictures SIDE-TEXT.png SIZES.png

#include <array>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

#include "bgi/Graph.h"
#include "driver/Graphics.h"
#include "driver/MainSequence.h"
#include "host/capture/Png.h"
#include "pc/CurrentMachine.h"
#include "pc/Machine.h"
#include "pc/Services.h"
#include "scene/SideText.h"

namespace {

constexpr int FirstColumn = 296;
constexpr int ColumnWidth = 24;
// Of the side column, only screen columns 300..318 reach the scene's text band.
constexpr int FirstReadColumn = 300;
constexpr int LastReadColumn = 318;
constexpr int Height = 200;
constexpr int Scale = 4;
constexpr int Gap = 4;

std::uint8_t Pixel(int x, int y) { return pc::PeekByte(pc::GraphicsSegment, static_cast<std::uint16_t>(y * 320 + x)); }

void Fill(host::RgbaImage& image, int x, int y, std::array<std::uint8_t, 3> colour) {
  for (int dy = 0; dy < Scale; ++dy) {
    for (int dx = 0; dx < Scale; ++dx) {
      std::uint8_t* pixel = image.Pixel(x * Scale + dx, y * Scale + dy);
      pixel[0] = colour[0], pixel[1] = colour[1], pixel[2] = colour[2], pixel[3] = 255;
    }
  }
}

// Ink light grey; the columns that the band does not take shaded blue.
std::array<std::uint8_t, 3> Shade(std::uint8_t index, int column) {
  if (index != 0) return {170, 170, 170};
  if (column < FirstReadColumn || column > LastReadColumn) return {0, 0, 60};
  return {0, 0, 0};
}

host::RgbaImage SideTextPicture() {
  const int stripWidth = ColumnWidth + Gap;
  host::RgbaImage image;
  image.Resize(static_cast<int>(scene::SideTextSchedule.size()) * stripWidth * Scale, Height * Scale);
  for (std::size_t line = 0; line < scene::SideTextSchedule.size(); ++line) {
    scene::DrawSideText(scene::SideTextSchedule[line].text);
    for (int y = 0; y < Height; ++y) {
      for (int column = 0; column < ColumnWidth; ++column) {
        const int x = FirstColumn + column;
        Fill(image, static_cast<int>(line) * stripWidth + column, y, Shade(Pixel(x, y), x));
      }
      for (int gap = ColumnWidth; gap < stripWidth; ++gap)
        Fill(image, static_cast<int>(line) * stripWidth + gap, y, {90, 30, 30});
    }
  }
  return image;
}

host::RgbaImage SizesPicture() {
  constexpr int Width = 320, Rows = 150, SizeScale = 3;
  for (int y = 0; y < Height; ++y) {
    for (int x = 0; x < Width; ++x) pc::PokeByte(pc::GraphicsSegment, static_cast<std::uint16_t>(y * 320 + x), 0);
  }
  bgi::SetColor(7);
  // Each line's cell: the top line, 27.5 px above the baseline at size 4, and 7.5 px of descenders.
  constexpr std::array<int, 4> Tops{2, 32, 64, 100};
  for (int size = 1; size <= 4; ++size) {
    bgi::SetTextStyle(bgi::TriplexFont, bgi::HorizontalDirection, size);
    bgi::OutTextXY(2, Tops[static_cast<std::size_t>(size - 1)], "NiGHT FeRRY DayZ");
  }
  host::RgbaImage image;
  image.Resize(Width * SizeScale, Rows * SizeScale);
  for (int y = 0; y < Rows * SizeScale; ++y) {
    for (int x = 0; x < Width * SizeScale; ++x) {
      const std::uint8_t value = Pixel(x / SizeScale, y / SizeScale) != 0 ? 220 : 0;
      std::uint8_t* pixel = image.Pixel(x, y);
      pixel[0] = pixel[1] = pixel[2] = value;
      pixel[3] = 255;
    }
  }
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc != 3) throw std::invalid_argument("usage: triplex-font-pictures SIDE-TEXT.png SIZES.png");
    pc::Machine machine{pc::MachineOptions{}};
    pc::CurrentMachineScope inUse(machine);
    driver::StartUp();
    driver::StartGraphics();
    host::SavePng(argv[1], SideTextPicture());
    host::SavePng(argv[2], SizesPicture());
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "triplex-font-pictures: %s\n", error.what());
    return 1;
  }
}
