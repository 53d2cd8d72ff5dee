/*
 * Checks text output, the cursor and the keyboard of the emulated PC, from the console calls down
 * to the words in the BIOS data area. The Console tests run twice, with direct video off and on,
 * and must see the same screen both times. Keys enter as machine input, wait in the BIOS buffer
 * and come out through ReadKey. The later tests need no console: they compare key combinations and
 * key names with the 16-bit words the BIOS stores for them.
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
  // The machine member is built before this body runs, so the runtime has a machine to start on.
  // The runtime starts before the console, and the video path is chosen last.
  Console() {
    crt::StartRuntime();
    crt::StartConsole();
    crt::SetDirectVideo(GetParam());
  }
  TestMachine machine;
};

// Takes combinations that yield a stroke; the optional is dereferenced unchecked, so one the BIOS
// ignores must not be passed.
void PressKey(pc::PcKey key, pc::KeyModifiers modifiers = {}) {
  pc::InputEvent event;
  event.key = *pc::BiosKeyStroke(key, modifiers);
  pc::CurrentMachine().ApplyInput(event);
}

}  // namespace

TEST_P(Console, PositionsAreOneBasedAndRequestsOffTheScreenAreIgnored) {
  crt::GotoXY(10, 5);
  EXPECT_EQ(crt::WhereX(), 10);
  EXPECT_EQ(crt::WhereY(), 5);
  // The values 0 and 81, 0 and 26 lie just outside 80 columns and 25 rows. One bad coordinate
  // voids the whole request: (81,5) does not move the cursor to row 5 and clip the column.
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
  crt::GotoXY(79, 24);
  // The a and b fill columns 79 and 80 of row 24, c wraps to column 1 of row 25, and the cursor
  // rests at column 2. The strings count from zero, so substr(78) is the last two columns.
  crt::Write("abc");
  EXPECT_EQ(machine.Row(24).substr(78), "ab");
  EXPECT_EQ(machine.Row(25).substr(0, 1), "c");
  EXPECT_EQ(crt::WhereX(), 2);
  crt::GotoXY(1, 25);
  // A new line on the bottom row moves the screen up by one: c goes from row 25 to 24 and ab from
  // row 24 to 23, while the cursor stays on row 25.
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
  EXPECT_EQ(machine.Cell(1, 3).attribute, 0x0F);
  EXPECT_EQ(machine.Cell(3, 3).attribute, 0x80);  // 16: black, blinking
  // Bit 4 of the colour becomes the blink bit, bit 7 of the attribute: 23 is 7 + 16 and gives 0x07
  // + 0x80.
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
  EXPECT_EQ(crt::ReadKey(), 0);
  // F1 has no character, so the first read gave 0. Its scan code still waits for the second read
  // and must count as a key pressed.
  EXPECT_TRUE(crt::KeyPressed());
  EXPECT_EQ(crt::ReadKey(), 0x3B);
  EXPECT_FALSE(crt::KeyPressed());
}

INSTANTIATE_TEST_SUITE_P(ThroughBiosAndDirect, Console, ::testing::Values(false, true));

TEST(KeyboardBuffer, HoldsFifteenKeysAndDropsTheRest) {
  TestMachine machine;
  for (int i = 0; i < 20; ++i) PressKey(pc::PcKey::Digit1);
  // The ring has sixteen words, and one stays free so that a full buffer differs from an empty
  // one, where head equals tail. Of twenty presses five are lost, and the oldest stays in front.
  EXPECT_EQ(pc::keyboard::Contents(machine->BiosData()).size(), 15u);
  EXPECT_EQ(pc::keyboard::Contents(machine->BiosData()).front(), 0x0231);
}

TEST(KeyboardBuffer, EmptiedByCopyingTheTailWordIntoTheHeadWord) {
  TestMachine machine;
  crt::StartRuntime();
  crt::StartConsole();
  PressKey(pc::PcKey::X);
  PressKey(pc::PcKey::Enter);
  // Equal head and tail words mean an empty buffer, so this drops both keys. It works because
  // KeyPressed goes by these words in memory.
  pc::PokeWord(pc::BiosDataArea::Segment, pc::BiosDataArea::KeyboardHeadOffset,
               pc::PeekWord(pc::BiosDataArea::Segment, pc::BiosDataArea::KeyboardTailOffset));
  EXPECT_FALSE(crt::KeyPressed());
}

TEST(UsKeyboard, GivesWhatTheBiosStores) {
  struct Case {
    pc::PcKey key;
    pc::KeyModifiers modifiers;
    std::uint16_t word;
  };
  // The high byte is the scan code and the low byte the character. A keeps 0x1E while its low byte
  // goes from 0x61 to 0x41, 0x01 and 0x00; F1 with Shift changes the high byte instead, from 0x3B
  // to 0x54.
  const Case cases[] = {
      {pc::PcKey::A, {}, 0x1E61},
      {pc::PcKey::A, {.shift = true}, 0x1E41},
      {pc::PcKey::A, {.ctrl = true}, 0x1E01},
      {pc::PcKey::A, {.alt = true}, 0x1E00},
      {pc::PcKey::Digit2, {.shift = true}, 0x0340},
      {pc::PcKey::Enter, {}, 0x1C0D},
      {pc::PcKey::Escape, {}, 0x011B},
      {pc::PcKey::Space, {}, 0x3920},
      {pc::PcKey::Backspace, {}, 0x0E08},
      {pc::PcKey::Tab, {.shift = true}, 0x0F00},
      {pc::PcKey::F1, {}, 0x3B00},
      {pc::PcKey::F1, {.shift = true}, 0x5400},
      {pc::PcKey::F12, {}, 0x8600},
      {pc::PcKey::Up, {}, 0x4800},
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

// A record names every stroke a keyboard can give, and a script reads the name back.
TEST(UsKeyboard, EveryStrokeHasANameThatGivesItBack) {
  int named = 0;
  // Key values serve as scan codes, so counting up to F12 visits the keys. Mask bits 0, 1 and 2
  // are Shift, Ctrl and Alt; mask 5 is Shift with Alt.
  for (int scan = 1; scan <= static_cast<int>(pc::PcKey::F12); ++scan) {
    for (int mask = 0; mask < 8; ++mask) {
      pc::KeyModifiers modifiers{.shift = (mask & 1) != 0, .ctrl = (mask & 2) != 0, .alt = (mask & 4) != 0};
      std::optional<pc::KeyStroke> stroke = pc::BiosKeyStroke(static_cast<pc::PcKey>(scan), modifiers);
      if (!stroke) continue;
      std::string name = pc::KeyStrokeName(*stroke);
      std::optional<pc::KeyStroke> back = pc::KeyStrokeNamed(name);
      ASSERT_TRUE(back.has_value()) << scan << "/" << mask << ": '" << name << "'";
      EXPECT_EQ(back->Word(), stroke->Word()) << name;
      ++named;
    }
  }
  // Combinations without a stroke are skipped above, so this keeps the loop from passing with
  // hardly anything checked.
  EXPECT_GT(named, 300);
  struct Case {
    const char* name;
    std::uint16_t word;
  };
  // These are the names KeyStrokeName itself gives, so they must survive both directions. In
  // "shift--" the last hyphen is the key, and the word's low byte 0x5F is an underscore.
  for (const Case& c : {Case{"ctrl-break", 0x0000}, Case{"shift-a", 0x1E41}, Case{"ctrl-c", 0x2E03},
                        Case{"alt-x", 0x2D00}, Case{"shift--", 0x0C5F}, Case{"home", 0x4700},
                        Case{"ctrl-delete", 0x9300}, Case{"=", 0x0D3D}, Case{"shift-tab", 0x0F00}}) {
    std::optional<pc::KeyStroke> stroke = pc::KeyStrokeNamed(c.name);
    ASSERT_TRUE(stroke.has_value()) << c.name;
    EXPECT_EQ(stroke->Word(), c.word) << c.name;
    EXPECT_EQ(pc::KeyStrokeName(*stroke), c.name);
  }
  for (const char* bad : {"shift-", "ctrl-nothing", "alt-", "break", "ctrl-f13"}) {
    EXPECT_FALSE(pc::KeyStrokeNamed(bad)) << bad;
    EXPECT_FALSE(pc::KeyNamed(bad)) << bad;
  }
  // A key whose combination the BIOS ignores is still a key.
  for (const char* ignored : {"ctrl-tab", "alt-delete", "ctrl-1"}) {
    EXPECT_FALSE(pc::KeyStrokeNamed(ignored)) << ignored;
    EXPECT_TRUE(pc::KeyNamed(ignored)) << ignored;
  }
}

// A character a key types with Shift is that key with Shift.
TEST(UsKeyboard, AShiftedCharacterTypesItself) {
  struct Case {
    const char* name;
    std::uint16_t word;
  };
  // Checked in one direction, since a stroke has one name to give back: "A" and "shift-a" both
  // mean 0x1E41. After ctrl or alt the capital makes no difference.
  for (const Case& c : {Case{"A", 0x1E41}, Case{"a", 0x1E61}, Case{"!", 0x0221}, Case{"?", 0x353F},
                        Case{"ctrl-A", 0x1E01}, Case{"alt-Z", 0x2C00}}) {
    std::optional<pc::KeyStroke> stroke = pc::KeyStrokeNamed(c.name);
    ASSERT_TRUE(stroke.has_value()) << c.name;
    EXPECT_EQ(stroke->Word(), c.word) << c.name;
  }
}
