/*
 * Checks toolkit::TypeText by the cells it leaves, the emulated time it takes and the number of
 * random draws it makes. The draws are counted indirectly: the fixture seeds the generator with
 * 99, and after typing the next values are compared with those found by reseeding and skipping the
 * expected number. NextDraws must therefore run before DrawsAfter, which resets the sequence.
 */
#include <gtest/gtest.h>

#include "crt/Console.h"
#include "crt/Runtime.h"
#include "support/TestMachine.h"
#include "toolkit/Typewriter.h"

using testing_support::TestMachine;

namespace {

class Typewriter : public ::testing::Test {
 protected:
  Typewriter() {
    crt::StartRuntime();
    crt::StartConsole();
    crt::SetRandSeed(99);
  }
  // The generator's next draws, to compare with what TypeText left of its sequence.
  static std::vector<std::uint32_t> DrawsAfter(int skipped) {
    crt::SetRandSeed(99);
    // Skipping works only if a draw advances the generator equally whatever its range, since
    // TypeText may use other ranges than 17.
    for (int i = 0; i < skipped; ++i) crt::Random(17);
    std::vector<std::uint32_t> next;
    // The wide range makes a chance match of four values very unlikely.
    for (int i = 0; i < 4; ++i) next.push_back(crt::Random(1u << 20));
    return next;
  }
  static std::vector<std::uint32_t> NextDraws() {
    std::vector<std::uint32_t> next;
    for (int i = 0; i < 4; ++i) next.push_back(crt::Random(1u << 20));
    return next;
  }
  TestMachine machine;
};

}  // namespace

TEST_F(Typewriter, EachCharacterTakesFourSpinnerWaitsAndFiveColourDraws) {
  const std::string_view line = "L0ADiNG! W8 or ... Die?...";
  pc::Nanoseconds start = machine->Now();
  toolkit::TypeText(line, 1, 5, {.randomSpinColours = true, .spinner = true, .colour = 7, .delayMs = 150});
  // Four waits of 37 ms a character; the writes themselves cost only microseconds of bus time.
  pc::Nanoseconds waits = static_cast<pc::Nanoseconds>(line.size()) * 4 * 37'000'000;
  EXPECT_GE(machine->Now() - start, waits);
  EXPECT_LT(machine->Now() - start, waits + static_cast<pc::Nanoseconds>(line.size()) * 10'000);
  std::vector<std::uint32_t> after = NextDraws();
  // 26 characters with five draws each make 130.
  EXPECT_EQ(after, DrawsAfter(static_cast<int>(line.size()) * 5));
  EXPECT_EQ(machine.Row(5).substr(0, line.size()), line);
  for (int column = 1; column <= static_cast<int>(line.size()); ++column) {
    EXPECT_EQ(machine.Cell(column, 5).attribute, 7);
  }
  EXPECT_EQ(crt::WhereX(), static_cast<int>(line.size()) + 1);
  EXPECT_EQ(crt::TextAttr(), 7);
}

TEST_F(Typewriter, TheSpinnerPlaysInTheCharactersOwnCell) {
  // Halfway into the third frame of the second character: '/' has been replaced by the bar.
  machine->Schedule(37'000'000 * 6 + 1'000'000, [this] { EXPECT_EQ(machine.Row(2).substr(0, 2), "a\xB3"); });
  // The callback is due at 223 ms: 148 ms for the first character, two frames of 37 ms for the
  // second, and 1 ms into its third.
  toolkit::TypeText("ab", 1, 2, {.spinner = true, .colour = 14, .delayMs = 150});
  // The blank after the text shows that the spinner left nothing in the next cell.
  EXPECT_EQ(machine.Row(2).substr(0, 3), "ab ");
  EXPECT_EQ(machine.Cell(2, 2).attribute, 14);
}

TEST_F(Typewriter, WithoutTheSpinnerAPlainPauseComesFirstAndNoColourIsDrawn) {
  pc::Nanoseconds start = machine->Now();
  machine->Schedule(start + 99'000'000, [this] { EXPECT_EQ(machine.Row(1).substr(0, 1), " "); });
  toolkit::TypeText("xyz", 1, 1, {.randomSpinColours = true, .colour = 15 + 16, .delayMs = 100});
  // Three pauses of 100 ms, with 100 microseconds allowed for the writes.
  EXPECT_GE(machine->Now() - start, 300'000'000);
  EXPECT_LT(machine->Now() - start, 300'100'000);
  std::vector<std::uint32_t> after = NextDraws();
  // Random spin colours were asked for, but without the spinner the generator must not have moved.
  EXPECT_EQ(after, DrawsAfter(0));
  EXPECT_EQ(machine.Cell(1, 1).attribute, 0x8F);  // 31: white, blinking
}

TEST_F(Typewriter, ShortDelaysGiveZeroLengthSpinnerWaits) {
  pc::Nanoseconds start = machine->Now();
  // A quarter of 3 ms is 0 in whole milliseconds, so the spinner runs without waiting and the
  // delay vanishes entirely.
  toolkit::TypeText("fast", 3, 9, {.randomSpinColours = true, .spinner = true, .colour = 7, .delayMs = 3});
  EXPECT_LT(machine->Now() - start, 100'000);  // bus time of the writes only
  EXPECT_EQ(machine.Row(9).substr(2, 4), "fast");
}

TEST_F(Typewriter, LookAlikesDrawOneTableAPerCharacterAndKeepNonLetters) {
  const std::string_view text = "aA z9.\x82";
  toolkit::TypeText(text, 1, 3, {.lookAlikes = true, .colour = 7, .delayMs = 0});
  // Reseeding replays the draws TypeText made, so the expected text can be built from the same
  // table choices.
  crt::SetRandSeed(99);
  std::string expected;
  for (char c : text) {
    // Drawn before the letter test, because spaces, digits and signs use up a draw too. Drawing
    // only for letters would shift the table of each letter after the first non-letter.
    std::uint32_t table = crt::Random(3);
    char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    expected += upper >= 'A' && upper <= 'Z' ? static_cast<char>(toolkit::LookAlikeGlyphs[table][upper - 'A']) : c;
  }
  EXPECT_EQ(machine.Row(3).substr(0, text.size()), expected);
  EXPECT_EQ(machine.Row(3)[4], '9');
  EXPECT_EQ(static_cast<std::uint8_t>(machine.Row(3)[6]), 0x82);
  // Off, the text goes out exactly as passed, lower case included.
  toolkit::TypeText("CoDeD BY ", 1, 4, {.colour = 7, .delayMs = 0});
  EXPECT_EQ(machine.Row(4).substr(0, 9), "CoDeD BY ");
}

TEST(LookAlikeGlyphs, MatchTheTablesOfCodePage437) {
  // The second index is the letter's distance from A, so O is 14 and X is 23. These are spot
  // checks that touch all three tables.
  EXPECT_EQ(toolkit::LookAlikeGlyphs[0]['A' - 'A'], 0xEA);
  EXPECT_EQ(toolkit::LookAlikeGlyphs[1]['O' - 'A'], 0x40);
  EXPECT_EQ(toolkit::LookAlikeGlyphs[2]['X' - 'A'], 0x2A);
  EXPECT_EQ(toolkit::LookAlikeGlyphs[2]['R' - 'A'], 0xA9);
  EXPECT_EQ(toolkit::LookAlikeGlyphs[1]['U' - 'A'], 0xD3);
}
