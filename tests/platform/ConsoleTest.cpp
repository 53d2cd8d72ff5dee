/*
 * Checks the text console, the keyboard buffer and the key table on a simulated machine. The
 * Console tests run once with direct video off and once with it on, and expect the same screen
 * both times. PressKey posts strokes as machine input; the tests then take them through the
 * console calls or look at the buffer in the BIOS data area.
 */
#include <gtest/gtest.h>

#include "crt/Console.h"
#include "crt/Runtime.h"
#include "pc/UsKeyboard.h"
#include "support/TestMachine.h"

using testing_support::TestMachine;

namespace {

class Console : public ::testing::TestWithParam<bool> {
 protected:
  // The machine is a member, so it exists before this body runs and the start calls have one to
  // work on.
  Console() {
    crt::StartRuntime();
    crt::StartConsole();
    crt::SetDirectVideo(GetParam());
  }
  std::uint8_t AttributeAt(int column, int row) {
    // A text cell is two bytes, character then attribute, hence the final + 1. Column 3 of row 3
    // lies (2 * 80 + 2) * 2 + 1 = 325 bytes past TextBase.
    return machine->Video().Memory(pc::Vga::TextBase + static_cast<std::uint32_t>(((row - 1) * 80 + column - 1) * 2 + 1));
  }
  TestMachine machine;
};

void PressKey(pc::PcKey key, pc::KeyModifiers modifiers = {}) {
  pc::InputEvent event;
  // The optional is not tested, so callers may pass only keys for which the table has a stroke.
  event.key = *pc::BiosKeyStroke(key, modifiers);
  pc::CurrentMachine().PostInput(event);
  // One millisecond of machine time lets the posted event arrive before the caller looks at the
  // buffer.
  pc::CurrentMachine().WaitFor(1'000'000);
}

}  // namespace

TEST_P(Console, PositionsAreOneBasedAndRequestsOffTheScreenAreIgnored) {
  crt::GotoXY(10, 5);
  EXPECT_EQ(crt::WhereX(), 10);
  EXPECT_EQ(crt::WhereY(), 5);
  for (auto [column, row] : {std::pair{0, 5}, {81, 5}, {10, 0}, {10, 26}, {-3, -3}}) {
    crt::GotoXY(column, row);
    EXPECT_EQ(crt::WhereX(), 10) << column << "," << row;
    EXPECT_EQ(crt::WhereY(), 5) << column << "," << row;
  }
  crt::GotoXY(80, 25);
  EXPECT_EQ(crt::WhereX(), 80);
  EXPECT_EQ(crt::WhereY(), 25);
}

TEST_P(Console, WritesWrapAtTheLastColumnAndScrollBelowTheLastRow) {
  // From column 79, a and b fill the end of row 24 and c wraps to column 1 of row 25, leaving the
  // cursor in column 2.
  crt::GotoXY(79, 24);
  crt::Write("abc");
  EXPECT_EQ(machine.Row(24).substr(78), "ab");
  EXPECT_EQ(machine.Row(25).substr(0, 1), "c");
  EXPECT_EQ(crt::WhereX(), 2);
  crt::GotoXY(1, 25);
  // A line end on the last row moves the whole screen up: c goes from row 25 to 24 and ab from 24
  // to 23, while the cursor stays on row 25.
  crt::WriteLn();
  EXPECT_EQ(machine.Row(24).substr(0, 1), "c");
  EXPECT_EQ(machine.Row(24).substr(78), "  ");
  EXPECT_EQ(machine.Row(23).substr(78), "ab");
  EXPECT_EQ(crt::WhereX(), 1);
  EXPECT_EQ(crt::WhereY(), 25);
}

TEST_P(Console, NumbersAndColours) {
  crt::GotoXY(1, 3);
  crt::TextColor(15);
  crt::Write(61L);
  crt::TextColor(16);
  crt::Write(-4L);
  EXPECT_EQ(machine.Row(3).substr(0, 4), "61-4");
  EXPECT_EQ(AttributeAt(1, 3), 0x0F);
  EXPECT_EQ(AttributeAt(3, 3), 0x80);  // 16: black, blinking
  // Adding 16 to a colour sets the blink bit, 0x80, so this gives 0x80 + 7 = 0x87.
  crt::TextColor(7 + 16);
  EXPECT_EQ(crt::TextAttr(), 0x87);
}

TEST_P(Console, KeyPressedLeavesTheKeyAndReadKeyTakesExtendedKeysInTwoReads) {
  EXPECT_FALSE(crt::KeyPressed());
  PressKey(pc::PcKey::A, {.shift = true});
  PressKey(pc::PcKey::F1);
  EXPECT_TRUE(crt::KeyPressed());
  EXPECT_TRUE(crt::KeyPressed());
  EXPECT_EQ(crt::ReadKey(), 'A');
  // F1 is stored as 0x3B00. Its zero character byte comes first, and KeyPressed must stay true
  // until the scan code 0x3B has been read too.
  EXPECT_EQ(crt::ReadKey(), 0);
  EXPECT_TRUE(crt::KeyPressed());
  EXPECT_EQ(crt::ReadKey(), 0x3B);
  EXPECT_FALSE(crt::KeyPressed());
}

INSTANTIATE_TEST_SUITE_P(ThroughBiosAndDirect, Console, ::testing::Values(false, true));

TEST(KeyboardBuffer, HoldsFifteenKeysAndDropsTheRest) {
  TestMachine machine;
  for (int i = 0; i < 20; ++i) PressKey(pc::PcKey::Digit1);
  // The BIOS ring has 16 words, and one stays unused because equal head and tail mean empty; 20
  // presses therefore leave 15.
  EXPECT_EQ(pc::keyboard::Contents(machine->BiosData()).size(), 15u);
  EXPECT_EQ(pc::keyboard::Contents(machine->BiosData()).front(), 0x0231);
}

TEST(KeyboardBuffer, EmptiedByCopyingTheTailWordIntoTheHeadWord) {
  TestMachine machine;
  crt::StartRuntime();
  crt::StartConsole();
  PressKey(pc::PcKey::X);
  PressKey(pc::PcKey::Enter);
  pc::PokeWord(pc::BiosDataArea::Segment, pc::BiosDataArea::KeyboardHeadOffset,
               pc::PeekWord(pc::BiosDataArea::Segment, pc::BiosDataArea::KeyboardTailOffset));
  EXPECT_FALSE(crt::KeyPressed());
}

TEST(UsKeyboard, GivesWhatTheBiosStores) {
  // The high byte of the word is the scan code and the low byte the character: A alone is 0x1E
  // with 0x61, Ctrl makes the character 1 and Alt makes it 0. Modifiers can change the scan code
  // as well, as Shift does for F1, from 0x3B to 0x54.
  struct Case { pc::PcKey key; pc::KeyModifiers modifiers; std::uint16_t word; };
  const Case cases[] = {
      {pc::PcKey::A, {}, 0x1E61},           {pc::PcKey::A, {.shift = true}, 0x1E41},
      {pc::PcKey::A, {.ctrl = true}, 0x1E01}, {pc::PcKey::A, {.alt = true}, 0x1E00},
      {pc::PcKey::Digit2, {.shift = true}, 0x0340}, {pc::PcKey::Enter, {}, 0x1C0D},
      {pc::PcKey::Escape, {}, 0x011B},       {pc::PcKey::Space, {}, 0x3920},
      {pc::PcKey::Backspace, {}, 0x0E08},    {pc::PcKey::Tab, {.shift = true}, 0x0F00},
      {pc::PcKey::F1, {}, 0x3B00},           {pc::PcKey::F1, {.shift = true}, 0x5400},
      {pc::PcKey::F12, {}, 0x8600},          {pc::PcKey::Up, {}, 0x4800},
      {pc::PcKey::Left, {.ctrl = true}, 0x7300},
  };
  for (const Case& c : cases) {
    std::optional<pc::KeyStroke> stroke = pc::BiosKeyStroke(c.key, c.modifiers);
    ASSERT_TRUE(stroke.has_value()) << static_cast<int>(c.key);
    EXPECT_EQ(stroke->Word(), c.word) << static_cast<int>(c.key);
  }
  EXPECT_EQ(pc::PcKeyNamed("space"), pc::PcKey::Space);
  EXPECT_EQ(pc::PcKeyNamed("q"), pc::PcKey::Q);
  EXPECT_EQ(pc::PcKeyNamed("7"), pc::PcKey::Digit7);
  EXPECT_EQ(pc::PcKeyNamed("f10"), pc::PcKey::F10);
  EXPECT_EQ(pc::PcKeyNamed("f13"), std::nullopt);
}
