/*
 * Checks toolkit::MeltDown by filling an emulated mode 13h screen, running the melt and comparing
 * pixels. A single colour must survive, a varied pattern shows which row each column ends up with,
 * and a fill with row numbers is inspected midway by a scheduled callback. Time is read from the
 * emulated clock, so the duration check does not depend on the host's speed.
 */
#include <gtest/gtest.h>

#include "support/Mode13h.h"
#include "support/TestMachine.h"
#include "toolkit/MeltDown.h"

using testing_support::TestMachine;

namespace {

class MeltDown : public ::testing::Test {
 protected:
  MeltDown() { testing_support::EnterMode13h(); }
  std::uint8_t& Pixel(int x, int y) { return testing_support::PixelAt(*machine, x, y); }
  TestMachine machine;
};

}  // namespace

TEST_F(MeltDown, LeavesASingleColourScreenAsItWas) {
  for (int i = 0; i < 64000; ++i) machine->Video().Memory(static_cast<std::uint32_t>(i)) = 9;
  toolkit::MeltDown();
  for (int i = 0; i < 64000; ++i) ASSERT_EQ(machine->Video().Memory(static_cast<std::uint32_t>(i)), 9) << i;
}

TEST_F(MeltDown, RunsEveryColumnDownFromRowOneAndTouchesNothingElse) {
  for (int y = 0; y < 200; ++y) {
    // Neighbours differ by 7 across and 13 down, modulo 256, so a pixel taken from the wrong place
    // shows.
    for (int x = 0; x < 320; ++x) Pixel(x, y) = static_cast<std::uint8_t>(x * 7 + y * 13 + 1);
  }
  // The 1536 bytes between the last visible pixel and the end of the 64 KiB segment are marked to
  // reveal a write past the screen.
  for (std::uint32_t past = 64000; past < 65536; ++past) machine->Video().Memory(past) = 0xAB;
  std::vector<std::uint8_t> rowZero, rowOne, rowTwo;
  for (int x = 0; x < 320; ++x) {
    rowZero.push_back(Pixel(x, 0));
    rowOne.push_back(Pixel(x, 1));
    rowTwo.push_back(Pixel(x, 2));
  }
  pc::Nanoseconds start = machine->Now();
  toolkit::MeltDown();
  machine->FlushChargedTime();
  for (int x = 0; x < 320; ++x) EXPECT_EQ(Pixel(x, 0), rowZero[x]) << "row 0 is never written";
  // Column 0 differs from the others: row 1 keeps its value 14, and the rows below end with row
  // 2's value 27.
  EXPECT_EQ(Pixel(0, 1), rowOne[0]);
  for (int x = 1; x < 320; ++x) {
    for (int y = 1; y < 200; ++y) ASSERT_EQ(Pixel(x, y), rowOne[x]) << x << "," << y;
  }
  for (int y = 2; y < 200; ++y) ASSERT_EQ(Pixel(0, y), rowTwo[0]) << "column 0 takes (0, 2), row " << y;
  for (std::uint32_t past = 64000; past < 65536; ++past) ASSERT_EQ(machine->Video().Memory(past), 0xAB) << past;
  // About 6.4 million single transfers on the slow bus: the melt is seen for about 1.6 s.
  EXPECT_NEAR(static_cast<double>(machine->Now() - start) / 1e9, 1.6, 0.02);
}

TEST_F(MeltDown, TheBorderClimbsFromTheBottom) {
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) Pixel(x, y) = static_cast<std::uint8_t>(y);
  }
  // Halfway through the wipe the upper rows are intact and the lower ones streaked.
  machine->Schedule(800'000'000, [this] {
    EXPECT_EQ(Pixel(100, 10), 10);
    EXPECT_NE(Pixel(100, 199), 199);
  });
  toolkit::MeltDown();
  // The colour is the source row's number, so 1 at the bottom means row 1 has run all the way
  // down.
  EXPECT_EQ(Pixel(100, 199), 1);
}
