// Stroked text in the Triplex font: where glyphs land, their size, orientation, colour and
// clipping at the screen's edges.

#include <string>

#include "GraphKernelFixture.h"

namespace {

class StrokedTextTest : public bgitest::GraphKernelTest {
 protected:
  void SetUp() override {
    EnterSvgaMode();
    bgi::SetTextStyle(bgi::TriplexFont, bgi::VerticalDirection, 1);
    bgi::SetColor(7);
  }

  static std::string Capitals() {
    std::string capitals;
    for (char c = 'A'; c <= 'Z'; ++c) capitals += c;
    return capitals;
  }

  // How many rows of the box have ink in columns left..right.
  static int RowsInked(const bgitest::InkBox& box, int left, int right) {
    int rows = 0;
    for (int y = box.top; y <= box.bottom; ++y) rows += InkInRow(y, left, right) != 0;
    return rows;
  }

  static int InkInRow(int y, int left, int right) {
    int count = 0;
    for (int x = left; x <= right; ++x) count += Pixel(x, y) != 0;
    return count;
  }
};

// The scene's side column: capitals drawn at x = 297 stand in columns 300..314 and the
// descenders reach 318, the last column the band takes; each glyph stays within the 14 rows
// above its drawing point.
TEST_F(StrokedTextTest, VerticalCapitalsAtSizeOneStandInColumns300To314AndDescendersEndAt318) {
  for (char capital : Capitals()) {
    const bgitest::InkBox box = InkOf(297, 100, std::string(1, capital));
    SCOPED_TRACE(std::string("capital ") + capital);
    EXPECT_EQ(box.left, 300);
    if (capital != 'Q') {
      EXPECT_EQ(box.right, 314);  // Q's tail hangs below the baseline
    }
    EXPECT_GE(box.top, 100 - 13);
    EXPECT_LE(box.bottom, 100);
    EXPECT_GE(box.bottom - box.top, 3);
  }
  for (const char* descending : {"g", "j", "p", "q", "y"}) {
    EXPECT_EQ(InkOf(297, 100, descending).right, 318) << descending;
  }
}

TEST_F(StrokedTextTest, EveryCharacterOfTheSideColumnStaysInItsFourteenRowsAndRightOfColumn296) {
  for (int code = 32; code <= 126; ++code) {
    const char character = static_cast<char>(code);
    const bgitest::InkBox box = InkOf(297, 113, std::string(1, character));
    SCOPED_TRACE(std::string("character ") + character);
    if (character == ' ') {
      EXPECT_TRUE(box.Empty());
      continue;
    }
    EXPECT_GE(box.left, 296);
    EXPECT_GE(box.top, 100);
    EXPECT_LE(box.bottom, 113);
  }
}

TEST_F(StrokedTextTest, HorizontalCapitalsAreFourteenPixelsTallBelowTheTopLine) {
  bgi::SetTextStyle(bgi::TriplexFont, bgi::HorizontalDirection, 1);
  for (char capital : Capitals()) {
    const bgitest::InkBox box = InkOf(100, 50, std::string(1, capital));
    SCOPED_TRACE(std::string("capital ") + capital);
    EXPECT_EQ(box.top, 53);
    if (capital != 'Q') {
      EXPECT_EQ(box.bottom, 67);
    }
    EXPECT_GE(box.left, 100);
    EXPECT_LE(box.right, 100 + 13);
  }
}

TEST_F(StrokedTextTest, CharacterSizesScaleTheDesignSize) {
  struct Case {
    int size, capTop, capHeight;
  };
  // Size 4 is the design size, 22.5-pixel capitals 5 pixels below the top line.
  for (const Case test : {Case{1, 3, 14}, Case{2, 3, 15}, Case{4, 5, 23}, Case{7, 10, 45}}) {
    bgi::SetTextStyle(bgi::TriplexFont, bgi::HorizontalDirection, test.size);
    const bgitest::InkBox box = InkOf(10, 20, "H");
    EXPECT_EQ(box.top, 20 + test.capTop) << "size " << test.size;
    EXPECT_EQ(box.bottom - box.top, test.capHeight) << "size " << test.size;
  }
}

// Top faces left: T's bar lies at the cap line (columns 300..302) and runs the glyph's whole
// length, L's foot likewise on the baseline (312..314); the serifs on the other side are shorter.
// Reading upwards: L's stem comes first, at the bottom, and its foot runs up from it.
TEST_F(StrokedTextTest, VerticalTextIsTurnedAQuarterCounterClockwise) {
  const bgitest::InkBox t = InkOf(297, 100, "T");
  EXPECT_GE(RowsInked(t, 300, 302), RowsInked(t, 312, 314) + 3);

  const bgitest::InkBox l = InkOf(297, 100, "L");
  EXPECT_GE(RowsInked(l, 312, 314), RowsInked(l, 300, 302) + 3);
  int stemRow = l.top;
  for (int y = l.top; y <= l.bottom; ++y) {
    if (InkInRow(y, 300, 318) > InkInRow(stemRow, 300, 318)) stemRow = y;
  }
  EXPECT_GE(stemRow, l.bottom - 4);
  EXPECT_GT(InkInRow(stemRow, 300, 314), 12);

  const bgitest::InkBox one = InkOf(297, 150, "I");
  const bgitest::InkBox two = InkOf(297, 150, "II");
  EXPECT_EQ(two.bottom, one.bottom);
  EXPECT_LT(two.top, one.top - 4) << "the second character stands above the first";
}

TEST_F(StrokedTextTest, StrokesAreDrawnInTheCurrentColour) {
  bgi::SetColor(42);
  InkOf(297, 100, "W");
  int ink = 0;
  for (int y = 80; y <= 100; ++y) {
    for (int x = 296; x < 320; ++x) {
      if (Pixel(x, y) == 0) continue;
      ++ink;
      EXPECT_EQ(Pixel(x, y), 42) << x << "," << y;
    }
  }
  EXPECT_GT(ink, 30);
  bgi::SetColor(256);
  EXPECT_EQ(bgi::GraphResult(), bgi::grError);
}

// Pixels off the screen are left out: none wraps round to the other side or into the
// 1,536 bytes of the segment behind the last row.
TEST_F(StrokedTextTest, TextIsClippedAtEveryScreenEdge) {
  const auto tailUntouched = [] {
    for (std::uint32_t offset = 64000; offset < 0x10000; ++offset) {
      if (pc::CurrentMachine().Video().Memory(offset) != 0) return false;
    }
    return true;
  };
  bgi::SetTextStyle(bgi::TriplexFont, bgi::HorizontalDirection, 4);

  bgitest::InkBox box = InkOf(290, 50, "WWW");
  EXPECT_EQ(box.right, 319);
  EXPECT_GE(box.left, 290);

  box = InkOf(-40, 50, "WWW");
  EXPECT_EQ(box.left, 0);
  EXPECT_LE(box.right, 40);

  box = InkOf(100, 180, "Wg");
  EXPECT_EQ(box.bottom, 199);
  EXPECT_TRUE(tailUntouched());

  box = InkOf(100, -20, "WWW");
  EXPECT_EQ(box.top, 0);
  EXPECT_TRUE(tailUntouched());
}

TEST_F(StrokedTextTest, RefusedStylesLeaveTheStyleAsItWas) {
  struct Case {
    int font, direction, size, expected;
  };
  for (const Case test : {Case{5, 0, 1, bgi::grInvalidFontNum}, Case{-1, 0, 1, bgi::grInvalidFontNum},
                          Case{1, 2, 1, bgi::grError}, Case{1, 0, 0, bgi::grError}, Case{1, 0, 11, bgi::grError},
                          Case{2, 0, 1, bgi::grFontNotFound}, Case{bgi::DefaultFont, 0, 1, bgi::grFontNotFound}}) {
    bgi::SetTextStyle(test.font, test.direction, test.size);
    EXPECT_EQ(bgi::GraphResult(), test.expected) << test.font << " " << test.direction << " " << test.size;
  }
  const bgitest::InkBox box = InkOf(297, 100, "E");
  EXPECT_EQ(box.left, 300);
  EXPECT_EQ(box.right, 314);
}

TEST_F(StrokedTextTest, NothingIsDrawnUntilAStrokedFontIsChosen) {
  int driver = bgi::Detect, mode = 0;
  bgi::InitGraph(driver, mode, "");  // back to the kernel's defaults
  EXPECT_TRUE(InkOf(100, 100, "NiGHT FeRRY").Empty());
}

}  // namespace
