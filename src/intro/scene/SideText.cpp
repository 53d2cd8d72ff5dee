#include "SideText.h"

#include <array>
#include <cstring>

#include "Direction.h"
#include "SceneMemory.h"
#include "bgi/Graph.h"
#include "pc/Services.h"

namespace scene {

namespace {

constexpr int ClearedColumn = 296;
constexpr int GlyphColumn = 297;
constexpr int GlyphPitch = 14;
constexpr int ReadColumns = 19;  // 300..318; column 319 is shown but never read
constexpr int BandTopRow = 30;

// Whether a row of the side column holds no pixel of the text, as most rows between the glyphs
// do: two words and the bytes after them, so that the transposition passes over them quickly.
bool Blank(const std::array<std::uint8_t, ReadColumns>& side) {
  std::uint64_t first = 0, second = 0;
  std::memcpy(&first, side.data(), 8);
  std::memcpy(&second, side.data() + 8, 8);
  std::uint64_t any = first | second;
  for (std::size_t i = 16; i < side.size(); ++i) any |= side[i];
  return any == 0;
}

}  // namespace

// The last character is drawn topmost, so the column reads upwards in order. Each glyph is
// drawn twice, the second one pixel higher, to thicken its strokes.
void DrawSideText(std::string_view line) {
  ClearScreenColumns(ClearedColumn);
  bgi::SetTextStyle(bgi::TriplexFont, bgi::VerticalDirection, 1);
  const int count = static_cast<int>(line.size());
  for (int k = 1; k <= count; ++k) {
    bgi::SetColor(CycledColour);
    std::string_view glyph = line.substr(static_cast<std::size_t>(count - k), 1);
    bgi::OutTextXY(GlyphColumn, GlyphPitch * k, glyph);
    bgi::OutTextXY(GlyphColumn, GlyphPitch * k - 1, glyph);
  }
}

void RunSideTextSchedule() {
  if (SceneTick == SideTextCycleEnd) {
    SceneTick = 0;
    return;
  }
  for (const SideTextLine& line : SideTextSchedule) {
    if (SceneTick == line.tick) DrawSideText(line.text);
  }
}

// Screen column 300 + i becomes buffer row 30 + i; screen row y lands at buffer column
// 200 - y, shifted right by 3 * WaveOffset. Colour 0 is skipped so the picture shows through.
// The pixels are single reads, a row's 19 at a time.
void TransposeSideText() {
  std::array<std::uint8_t, ReadColumns> side{};
  for (int y = 0; y < PictureHeight; ++y) {
    pc::PeekBytes(side, ScreenSegment, ScreenOffset(SideColumn, y));
    if (Blank(side)) continue;
    const int column = 200 - y + 3 * WaveOffset;
    for (std::size_t i = 0; i < side.size(); ++i) {
      if (side[i] != 0) WorkPixel(column, BandTopRow + static_cast<int>(i)) = side[i];
    }
  }
}

void StepWave() { WaveOffset = Stepped(WaveOffset, WaveRising, 1, 1); }

void BoundWave() {
  if (WaveOffset > 20) WaveRising = 0;
  if (WaveOffset < 2) WaveRising = 1;
}

}  // namespace scene
