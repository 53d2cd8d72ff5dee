// The side column's text, its turn into the swaying band, and the schedule of the lines.

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "bgi/Graph.h"
#include "intro/scene/SceneFixture.h"
#include "scene/FrameLoop.h"
#include "scene/SceneMemory.h"
#include "scene/SceneSetup.h"
#include "scene/SideText.h"

using scene_testing::SceneTest;

namespace {

using SideTextTest = SceneTest;

// The rows of screen columns 296..319 that hold any non-zero pixel.
std::vector<int> InkedRows() {
  // Rows come out in ascending order and once each, because the inner loop stops at the first lit
  // pixel. CountRuns needs that order.
  std::vector<int> rows;
  for (int y = 0; y < 200; ++y) {
    for (int x = 296; x < 320; ++x) {
      if (SceneTest::Screen(x, y) != 0) {
        rows.push_back(y);
        break;
      }
    }
  }
  return rows;
}

// Counts groups of consecutive rows: a group begins at the first entry and wherever a row is not
// its predecessor plus one. Rows 3, 4, 9 give 2, an empty list gives 0.
int CountRuns(const std::vector<int>& rows) {
  int runs = 0;
  for (std::size_t k = 0; k < rows.size(); ++k) runs += k == 0 || rows[k] != rows[k - 1] + 1;
  return runs;
}

}  // namespace

TEST_F(SideTextTest, DrawsInColourSevenInsideTheClearedColumnOnly) {
  // Colour 5 is neither the background nor the text colour, so a pixel that was cleared or drawn
  // can be told from one left alone.
  for (int y = 0; y < 200; ++y) {
    for (int x = 280; x < 320; ++x) SetScreen(x, y, 5);
  }
  scene::DrawSideText("NiGHT FeRRY ");
  int inked = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 280; x < 320; ++x) {
      if (x < 296) {
        ASSERT_EQ(Screen(x, y), 5) << x << "," << y;
      } else {
        ASSERT_TRUE(Screen(x, y) == 0 || Screen(x, y) == 7) << x << "," << y;
        inked += Screen(x, y) == 7;
      }
    }
  }
  EXPECT_GT(inked, 100);
}

TEST_F(SideTextTest, TheLastCharacterIsDrawnTopmostAndEachGlyphTwice) {
  // One character in a field of spaces lands at y = 14 * (13 - its position), drawn there and
  // one pixel higher.
  for (int position : {1, 6, 12}) {
    std::string line(12, ' ');
    line[static_cast<std::size_t>(position - 1)] = 'H';
    scene::DrawSideText(line);
    // The result is copied out first because the expected picture is then drawn on the same
    // screen.
    std::vector<std::uint8_t> drawn;
    for (int y = 0; y < 200; ++y) {
      for (int x = 296; x < 320; ++x) drawn.push_back(Screen(x, y));
    }
    for (int y = 0; y < 200; ++y) {
      for (int x = 296; x < 320; ++x) SetScreen(x, y, 0);
    }
    // Position 1 gives y = 168, position 6 gives 98 and position 12 gives 14, so the string reads
    // from the bottom up.
    const int y = 14 * (13 - position);
    bgi::SetColor(7);
    bgi::OutTextXY(297, y, "H");
    bgi::OutTextXY(297, y - 1, "H");
    // This index walks the copy in the order it was filled, row by row over columns 296..319; both
    // loops must keep the same bounds.
    std::size_t at = 0;
    for (int row = 0; row < 200; ++row) {
      for (int x = 296; x < 320; ++x, ++at)
        ASSERT_EQ(drawn[at], Screen(x, row)) << "position " << position << " at " << x << "," << row;
    }
    std::vector<int> rows = InkedRows();
    ASSERT_FALSE(rows.empty());
    EXPECT_LE(rows.back(), y) << position;
  }
}

TEST_F(SideTextTest, TwelveHyphensShowAsTwelveStrokes) {
  scene::DrawSideText("------------");
  // Each hyphen is drawn twice, one pixel apart. Twelve separate runs show that neighbours never
  // merge and that none falls off the screen.
  EXPECT_EQ(CountRuns(InkedRows()), 12);
}

TEST_F(SideTextTest, TheScheduledLinesFitTheColumn) {
  for (const scene::SideTextLine& line : scene::SideTextSchedule) {
    EXPECT_EQ(line.text.size(), 12u) << line.text;
    scene::DrawSideText(line.text);
    std::vector<int> rows = InkedRows();
    // The last character is drawn at y = 14. If it is a space, rows 0..13 must stay empty, as the
    // character before it starts at y = 28.
    if (line.text.back() == ' ') {
      ASSERT_FALSE(rows.empty());
      EXPECT_GE(rows.front(), 14) << "the topmost glyph of \"" << line.text << "\" is a space";
    }
  }
}

// Only columns 300..318 reach the band: every glyph of every line, descenders and all, must
// lie there.
TEST_F(SideTextTest, EveryLineLiesInsideColumns300To318) {
  for (const scene::SideTextLine& line : scene::SideTextSchedule) {
    SCOPED_TRACE(std::string(line.text));
    scene::DrawSideText(line.text);
    // The start values are crossed on purpose: a line without ink passes both range checks with
    // 320 and -1 and is caught only by the comparison of left with right.
    int left = 320, right = -1;
    for (int y = 0; y < 200; ++y) {
      for (int x = 296; x < 320; ++x) {
        if (Screen(x, y) == 0) continue;
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
    EXPECT_GE(left, 300);
    EXPECT_LE(right, 318);
    EXPECT_LE(left, right) << "the line has ink";
  }
}

// The band holds each line whole: as many lit pixels as the column, the descenders of "SysOp:"
// and "DayZ" among them, and no more than the capitals' width where a line has none.
TEST_F(SideTextTest, TheBandCarriesEveryLitPixelOfTheColumn) {
  for (const scene::SideTextLine& line : scene::SideTextSchedule) {
    SCOPED_TRACE(std::string(line.text));
    scene::DrawSideText(line.text);
    // The count covers columns 296..319, wider than the 300..318 that are transposed, so ink
    // outside that range makes the two totals differ.
    int column = 0;
    for (int y = 0; y < 200; ++y) {
      for (int x = 296; x < 320; ++x) column += Screen(x, y) != 0;
    }
    // The transposition skips colour 0, so the buffer must be cleared for only this line's pixels
    // to be counted. Offset 0 puts the band in columns 1..200.
    scene::WorkBuffer.fill(0);
    scene::WaveOffset = 0;
    scene::TransposeSideText();
    int band = 0, lowestRow = 0;
    for (int row = 30; row <= 48; ++row) {
      for (int x = 0; x < 301; ++x) {
        if (scene::WorkPixel(x, row) == 0) continue;
        ++band;
        lowestRow = std::max(lowestRow, row);
      }
    }
    EXPECT_EQ(band, column);
    // Band row 30 + i comes from screen column 300 + i, so a row past 44 means ink right of column
    // 314. Only lines with a p or y may reach there.
    const bool descends = line.text.find_first_of("py") != std::string_view::npos;
    EXPECT_EQ(lowestRow > 44, descends) << "lowest band row " << lowestRow;
  }
}

TEST_F(SideTextTest, TranspositionTurnsTheColumnIntoASwayedBandSkippingColourZero) {
  scene::WorkBuffer.fill(9);
  struct Placed {
    int i, y;
    std::uint8_t colour;
  };
  // The four corners of the 19 by 200 source area and one point inside, each in its own colour so
  // that a swapped pixel shows.
  const Placed placed[] = {{0, 0, 21}, {0, 199, 22}, {18, 0, 23}, {18, 199, 24}, {7, 100, 25}};
  for (const Placed& p : placed) SetScreen(300 + p.i, p.y, p.colour);
  SetScreen(319, 50, 26);  // column 319 is shown but never read
  scene::WaveOffset = 5;
  scene::TransposeSideText();
  std::set<std::pair<int, int>> written;
  for (const Placed& p : placed) {
    // A pixel moves to column 200 - y + 3 * WaveOffset. With offset 5, the one at i = 7, y = 100
    // lands at column 115, row 37.
    const int column = 200 - p.y + 15, row = 30 + p.i;
    EXPECT_EQ(scene::WorkPixel(column, row), p.colour) << p.i << "," << p.y;
    written.insert({column, row});
  }
  // Everything else must still hold the fill value 9: zero source pixels write nothing, and colour
  // 26 from column 319 must not turn up.
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 301; ++x) {
      if (!written.contains({x, y})) {
        ASSERT_EQ(scene::WorkPixel(x, y), 9) << x << "," << y;
      }
    }
  }
}

TEST_F(SideTextTest, TheBandStaysInsideColumns1To263AndRows30To48ForEveryWaveOffset) {
  for (int y = 0; y < 200; ++y) {
    for (int x = 300; x < 320; ++x) SetScreen(x, y, 200);
  }
  for (int offset = 0; offset <= 21; ++offset) {
    scene::WorkBuffer.fill(0);
    scene::WaveOffset = static_cast<std::uint8_t>(offset);
    scene::TransposeSideText();
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 301; ++x) {
        // Source row 199 gives the left end and row 0 the right end. Offset 21 therefore spans
        // columns 64..263.
        const bool inBand = y >= 30 && y <= 48 && x >= 1 + 3 * offset && x <= 200 + 3 * offset;
        ASSERT_EQ(scene::WorkPixel(x, y), inBand ? 200 : 0) << "offset " << offset << " at " << x << "," << y;
      }
    }
    EXPECT_LE(200 + 3 * offset, 263);
  }
}

TEST_F(SideTextTest, TheWaveSwingsBetween1And21AfterTwoFrames) {
  scene::SetUpScene();
  std::vector<int> seen;
  for (int frame = 0; frame < 124; ++frame) {
    seen.push_back(scene::WaveOffset);
    scene::RunFrame();
  }
  // The offset first falls from 1 to 0, then climbs one per frame to 21 at index 22. From there it
  // turns at 21 and at 1, so 0 is not seen again and the period is 20 + 20 = 40 frames, counted
  // from index 2.
  const std::vector<int> start(seen.begin(), seen.begin() + 4);
  EXPECT_EQ(start, (std::vector<int>{1, 0, 1, 2}));
  EXPECT_EQ(seen[22], 21);
  EXPECT_EQ(seen[23], 20);
  EXPECT_EQ(seen[42], 1);
  for (std::size_t k = 2; k + 40 < seen.size(); ++k) EXPECT_EQ(seen[k + 40], seen[k]) << k;
  for (std::size_t k = 2; k < seen.size(); ++k) {
    EXPECT_GE(seen[k], 1);
    EXPECT_LE(seen[k], 21);
    EXPECT_EQ(std::abs(seen[k] - seen[k - 1]), 1);
  }
}

TEST_F(SideTextTest, LinesFollowTheScheduleWithCyclesOf371Then370Frames) {
  scene::SetUpScene();
  std::vector<int> drawFrames;
  for (int frame = 1; frame <= 800; ++frame) {
    // The marker is set again before each frame, so finding it cleared means that this very frame
    // drew a line.
    SetScreen(319, 199, 200);  // no glyph reaches row 199; a drawing clears it
    scene::RunFrame();
    if (Screen(319, 199) == 0) drawFrames.push_back(frame);
  }
  std::vector<int> expected;
  // The third cycle is cut off by the 800 frames run, hence the limit below. A line with tick 20
  // is due in frames 21, 391 and 761.
  for (int cycleStart : {0, 370, 740}) {
    for (const scene::SideTextLine& line : scene::SideTextSchedule) {
      // Ticks 0..370 in the first cycle, 1..370 later: tick t falls in frame t + 1, then t + 371...
      const int frame = cycleStart == 0 ? line.tick + 1 : cycleStart + line.tick + 1;
      if (frame <= 800) expected.push_back(frame);
    }
  }
  EXPECT_EQ(drawFrames, expected);
  EXPECT_EQ(drawFrames.front(), 21);
  EXPECT_EQ(drawFrames[10], 21 + 370);
}
