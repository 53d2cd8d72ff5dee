// The page's parts that are plain C++: its address's parameters as the command line's words, the
// browser's keys as a US keyboard's BIOS gives them, and the sound gathered for its AudioWorklet.
#include <gtest/gtest.h>

#include "host/run/Options.h"
#include "host/web/PageKeys.h"
#include "host/web/PageSound.h"
#include "host/web/PageWords.h"

namespace {

using Parameters = std::vector<std::pair<std::string, std::string>>;

// Each value stays a word of its own after its option, and the order of the parameters is kept, so
// the two at entries come out around the place where autostart stood. Autostart itself sets a flag
// and adds no word.
TEST(PageWords, TheCommandLinesOptionsComeWithoutTheirDashesAndAtComesAgainAndAgain) {
  host::PageWords page = host::CommandWordsFor({{"time-of-day", "12:00:00.00"},
                                                {"at", "4:shot=a.png"},
                                                {"autostart", ""},
                                                {"at", "5:key=space"},
                                                {"audio", "run.wav"},
                                                {"script", "/scripts/session.txt"}});
  ASSERT_EQ(page.error, "");
  EXPECT_TRUE(page.autostart);
  EXPECT_EQ(page.words,
            (std::vector<std::string>{"--time-of-day", "12:00:00.00", "--at", "4:shot=a.png", "--at", "5:key=space",
                                      "--audio", "run.wav", "--script", "/scripts/session.txt"}));
  EXPECT_FALSE(host::CommandWordsFor({{"until", "60"}}).autostart);
}

TEST(PageWords, ABadParameterGetsOneLineAsTheCommandLineSaysIt) {
  struct Case {
    Parameters parameters;
    std::string line;
  };
  // Refused names share this ending. Names are matched by case, so Until is refused although until
  // passes.
  const std::string taken = ": the page takes time-of-day, cursor, until, at, audio, record, script and autostart";
  for (const Case& c : {
           Case{{{"video", "x.mp4"}}, "nightferry: bad parameter video" + taken},
           Case{{{"headless", ""}}, "nightferry: bad parameter headless" + taken},
           Case{{{"until", "5"}, {"Until", "5"}}, "nightferry: bad parameter Until" + taken},
           Case{{{"autostart", "yes"}}, "nightferry: bad parameter autostart=yes: autostart takes no value"},
           Case{{{"until", "soon"}}, "nightferry: bad option --until soon: expected a time in seconds"},
           Case{{{"at", "4:kick=a"}}, "nightferry: bad option --at 4:kick=a: unknown action 'kick'"},
           Case{{{"time-of-day", "25:00:00.00"}},
                "nightferry: bad option --time-of-day 25:00:00.00: expected HH:MM:SS.CC"},
       }) {
    host::PageWords page = host::CommandWordsFor(c.parameters);
    // Two stages can refuse a parameter: CommandWordsFor rejects names and a value given to
    // autostart, while bad values such as soon pass through it as words and fail in ParseOptions.
    // The first error found is the one compared.
    std::string line = page.error.empty() ? host::ParseOptions(page.words).error : page.error;
    EXPECT_EQ(line, c.line) << c.parameters.front().first;
  }
}

// The flags are positional, in the order Shift, Ctrl, Alt, Caps Lock, Num Lock; a lone true in the
// fourth place after the code means Caps Lock.
host::PageKeyPress Key(std::string_view code, bool shift = false, bool ctrl = false, bool alt = false,
                       bool capsLock = false, bool numLock = false) {
  return {code, shift, ctrl, alt, capsLock, numLock};
}

// The high byte of each word is the scan code and the low byte the character: 0x1E61 is key 0x1E
// with 'a'. Shift and Caps Lock together cancel out for a letter, and Caps Lock leaves a digit
// alone. Num Lock turns Numpad8 from the arrow's 0x4800 into 0x0938.
TEST(PageKeys, KeysByTheirPlaceBecomeWhatAUsKeyboardBiosStores) {
  struct Case {
    host::PageKeyPress key;
    std::uint16_t word;
  };
  for (const Case& c : {
           Case{Key("KeyA"), 0x1E61},
           Case{Key("KeyA", true), 0x1E41},
           Case{Key("KeyA", false, false, false, true), 0x1E41},
           Case{Key("KeyA", true, false, false, true), 0x1E61},
           Case{Key("Digit1", false, false, false, true), 0x0231},
           Case{Key("Digit1", true), 0x0221},
           Case{Key("KeyC", false, true), 0x2E03},
           Case{Key("Enter"), 0x1C0D},
           Case{Key("Escape"), 0x011B},
           Case{Key("Space"), 0x3920},
           Case{Key("Quote", true), 0x2822},
           Case{Key("F1"), 0x3B00},
           Case{Key("F12"), 0x8600},
           Case{Key("ArrowUp"), 0x4800},
           Case{Key("Numpad8"), 0x4800},
           Case{Key("Numpad8", false, false, false, false, true), 0x0938},
           Case{Key("NumpadEnter"), 0x1C0D},
           Case{Key("Pause", false, true), 0x0000},
           Case{Key("ScrollLock", false, true), 0x0000},
       }) {
    std::optional<pc::KeyStroke> stroke = host::BiosKeyStrokeFor(c.key);
    // A word of 0x0000, as for Ctrl+Pause, is still a key stroke, so presence is checked apart
    // from the value, and before the optional is read.
    ASSERT_TRUE(stroke.has_value()) << c.key.code;
    EXPECT_EQ(stroke->Word(), c.word) << c.key.code;
  }
  // These give no stroke at all, unlike a zero word: Pause counts only with Ctrl here, and "Key"
  // without a letter must not pass for a letter key.
  for (std::string_view ignored : {"ShiftLeft", "Pause", "CapsLock", "Numpad5", "IntlBackslash", "F13", "Key", ""}) {
    EXPECT_FALSE(host::BiosKeyStrokeFor(Key(ignored)).has_value()) << ignored;
  }
}

TEST(PageKeys, AltEnterF11AndCtrlF5AreThePagesOwn) {
  EXPECT_TRUE(host::IsFullscreenToggle(Key("Enter", false, false, true)));
  EXPECT_TRUE(host::IsFullscreenToggle(Key("NumpadEnter", false, false, true)));
  EXPECT_TRUE(host::IsFullscreenToggle(Key("F11")));
  EXPECT_FALSE(host::IsFullscreenToggle(Key("Enter")));
  EXPECT_FALSE(host::IsFullscreenToggle(Key("F10", false, false, true)));
  EXPECT_TRUE(host::IsShotHotkey(Key("F5", false, true)));
  EXPECT_FALSE(host::IsShotHotkey(Key("F5")));
}

struct SoundBlock {
  std::vector<float> left, right;
  bool silent;
};
// The callback captures nothing and reaches this list as a global, so the test clears it before
// use.
std::vector<SoundBlock> sentBlocks;

TEST(PageSound, PiecesGoInOneBlockBeforeASleepOnceEnoughHaveGatheredAndTheRestAtTheEnd) {
  sentBlocks.clear();
  host::PageSound sound([](std::span<const float> left, std::span<const float> right, bool silent) {
    // The samples are copied out of the spans so that they can be checked after Send has returned.
    sentBlocks.push_back({{left.begin(), left.end()}, {right.begin(), right.end()}, silent});
  });
  // A piece is not yet a block; the next one makes one, in the order written.
  constexpr std::size_t pieceFrames = host::PageSound::SendFrames * 3 / 5;
  std::vector<std::int16_t> piece(2 * pieceFrames);
  // Samples are interleaved, left first: frame 1 holds 2 and -3. The signs tell the channels
  // apart, and the rising numbers show lost or reordered frames.
  for (int i = 0; i < static_cast<int>(piece.size()); ++i) piece[i] = static_cast<std::int16_t>(i % 2 == 0 ? i : -i);
  // The first frame takes both ends of the 16-bit range: division by 32768 makes -32768 exactly
  // -1, while 32767 stays just below 1.
  piece[0] = -32768;
  piece[1] = 32767;
  sound.Gather(piece);
  sound.Send(false);
  EXPECT_TRUE(sentBlocks.empty());
  // Two pieces of three fifths make six fifths of SendFrames, and the whole of it goes out as one
  // block, not cut at SendFrames.
  sound.Gather(piece);
  sound.Send(false);
  ASSERT_EQ(sentBlocks.size(), 1u);
  ASSERT_EQ(sentBlocks[0].left.size(), 2 * pieceFrames);
  ASSERT_EQ(sentBlocks[0].right.size(), 2 * pieceFrames);
  EXPECT_FALSE(sentBlocks[0].silent);
  EXPECT_EQ(sentBlocks[0].left[0], -1.0f);
  EXPECT_EQ(sentBlocks[0].right[0], 32767 / 32768.0f);
  // Frame 1 of the second piece, which shows that it follows the first without a gap. Dividing by
  // a power of two is exact in a float, so plain equality holds.
  EXPECT_EQ(sentBlocks[0].left[pieceFrames + 1], 2 / 32768.0f);
  EXPECT_EQ(sentBlocks[0].right[pieceFrames + 1], -3 / 32768.0f);
  EXPECT_EQ(sentBlocks[0].left.back(), (2 * pieceFrames - 2) / 32768.0f);
  // Nothing more to send until more comes; at the end, the little that is left, silence known as such.
  sound.Send(true);
  EXPECT_EQ(sentBlocks.size(), 1u);
  // Ten frames are too few for an ordinary Send, so only the final one, called with true, lets
  // them go.
  sound.Gather(std::vector<std::int16_t>(2 * 10, 0));
  sound.Send(false);
  EXPECT_EQ(sentBlocks.size(), 1u);
  sound.Send(true);
  ASSERT_EQ(sentBlocks.size(), 2u);
  EXPECT_EQ(sentBlocks[1].left, std::vector<float>(10, 0.0f));
  EXPECT_TRUE(sentBlocks[1].silent);
}

}  // namespace
