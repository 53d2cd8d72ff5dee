// The page's parts that are plain C++: its address's parameters as the command line's words, and
// the browser's keys as a US keyboard's BIOS gives them.
#include <gtest/gtest.h>

#include "host/run/Options.h"
#include "host/web/PageKeys.h"
#include "host/web/PageWords.h"

namespace {

using Parameters = std::vector<std::pair<std::string, std::string>>;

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
    std::string line = page.error.empty() ? host::ParseOptions(page.words).error : page.error;
    EXPECT_EQ(line, c.line) << c.parameters.front().first;
  }
}

host::PageKeyPress Key(std::string_view code, bool shift = false, bool ctrl = false, bool alt = false,
                       bool capsLock = false, bool numLock = false) {
  return {code, shift, ctrl, alt, capsLock, numLock};
}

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
    ASSERT_TRUE(stroke.has_value()) << c.key.code;
    EXPECT_EQ(stroke->Word(), c.word) << c.key.code;
  }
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

}  // namespace
