// The window's parts that need no display: its layout, the host keyboard's mapping and which
// frames are worth presenting.
#include <gtest/gtest.h>

#include <memory>

#include "host/window/WindowLayout.h"
#include "host/window/FrameMailbox.h"
#include "host/window/SdlKeys.h"

namespace {

// The largest multiple of 320 x 240 that fits the usable screen, or the one asked for where it
// fits; one that does not is reduced to what fits.
TEST(WindowLayout, TheWindowIsTheLargestMultipleOf320x240ThatFitsOrTheOneAskedForWithin) {
  struct Case {
    // Zero stands for no scale asked for, so the largest that fits is taken.
    int asked;
    host::Size usable;
    int scale;
    // Set only when an asked-for scale had to be lowered: on a 300 x 200 screen both 0 and 2 end
    // at scale 1, but only the 2 counts as reduced.
    bool reduced;
  };
  // The tighter side decides: 1280 x 700 has room for 4 widths of 320 but only 2 heights of 240,
  // so the scale is 2. Scale 1 is the floor even where 320 x 240 does not fit. A usable size of 0
  // x 0 sets no limit: with nothing asked for the scale is 3, and an asked-for 16 stays 16, not
  // reduced.
  for (const Case& c :
       {Case{0, {1920, 1050}, 4, false}, Case{0, {1280, 1024}, 4, false}, Case{0, {1280, 700}, 2, false},
        Case{0, {3840, 2130}, 8, false}, Case{0, {300, 200}, 1, false}, Case{4, {1280, 1024}, 4, false},
        Case{1, {1920, 1080}, 1, false}, Case{16, {1280, 1024}, 4, true}, Case{3, {900, 700}, 2, true},
        Case{2, {300, 200}, 1, true}, Case{0, {0, 0}, 3, false}, Case{16, {0, 0}, 16, false}}) {
    host::WindowScale chosen = host::ChooseWindowScale(c.asked, c.usable);
    EXPECT_EQ(chosen.scale, c.scale) << c.asked << " " << c.usable.width << "x" << c.usable.height;
    EXPECT_EQ(chosen.reduced, c.reduced) << c.asked << " " << c.usable.width << "x" << c.usable.height;
  }
  EXPECT_EQ(host::WindowSizeAt(4), (host::Size{1280, 960}));
}

TEST(WindowLayout, ThePictureIsTheLargestCentred4To3RectangleWithBarsAroundIt) {
  struct Case {
    host::Size output;
    host::Rect expected;
  };
  // For 1000 x 500 the height limits: 500 * 4 / 3 = 666.7 rounds to 667, and half of the 333
  // columns left over is 166, so the odd column falls to the right bar. For 1280 x 1024 the width
  // limits: 960 rows leave 64, 32 above and 32 below. Even a 1 x 1 output keeps a picture of one
  // pixel, not an empty one.
  for (const Case& c : {Case{{960, 720}, {0, 0, 960, 720}}, Case{{1920, 1080}, {240, 0, 1440, 1080}},
                        Case{{1000, 500}, {166, 0, 667, 500}}, Case{{1280, 1024}, {0, 32, 1280, 960}},
                        Case{{641, 480}, {0, 0, 640, 480}}, Case{{1, 1}, {0, 0, 1, 1}}}) {
    host::Rect rect = host::PictureRect(c.output);
    EXPECT_EQ(rect.x, c.expected.x) << c.output.width << "x" << c.output.height;
    EXPECT_EQ(rect.y, c.expected.y) << c.output.width << "x" << c.output.height;
    EXPECT_EQ(rect.width, c.expected.width) << c.output.width << "x" << c.output.height;
    EXPECT_EQ(rect.height, c.expected.height) << c.output.width << "x" << c.output.height;
  }
}

TEST(WindowLayout, PrescaleCoversThePictureByWholeFactorsWithinTheTextureLimit) {
  struct Case {
    host::Size source, picture;
    int maxSide;
    host::Size expected;
  };
  // Each axis has its own factor, rounded up: 960 / 320 = 3 and 720 / 200 = 3.6, so 4. A picture
  // smaller than the source still gets 1. The last case meets the limit: 5760 / 720 = 8 would need
  // a texture 5760 wide, so the width stops at 5 (3600 of 4096), and the height at 10 (4000)
  // instead of 11 (4400).
  for (const Case& c : {Case{{320, 200}, {960, 720}, 8192, {3, 4}}, Case{{720, 400}, {960, 720}, 8192, {2, 2}},
                        Case{{720, 400}, {400, 300}, 8192, {1, 1}}, Case{{320, 200}, {2880, 2160}, 8192, {9, 11}},
                        Case{{720, 400}, {5760, 4320}, 4096, {5, 10}}}) {
    host::Size factors = host::PrescaleFactors(c.source, c.picture, c.maxSide);
    EXPECT_EQ(factors.width, c.expected.width) << c.picture.width;
    EXPECT_EQ(factors.height, c.expected.height) << c.picture.height;
  }
}

// The key symbol stays zero, so the mappings under test have to work from the scancode and the
// modifiers alone.
SDL_Keysym Key(SDL_Scancode scancode, Uint16 modifiers = KMOD_NONE) {
  SDL_Keysym key{};
  key.scancode = scancode;
  key.mod = modifiers;
  return key;
}

TEST(SdlKeys, HostKeysBecomeWhatAUsKeyboardBiosStores) {
  struct Case {
    SDL_Scancode scancode;
    Uint16 modifiers;
    std::uint16_t word;  // scan code << 8 | ASCII
  };
  // Caps Lock and Shift cancel each other on letters, and Caps Lock leaves digits alone. Keypad 8
  // is the up arrow until Num Lock makes it the digit, with the scan code of the top row's 8. Keys
  // without a character have a zero low byte.
  for (const Case& c : {
           Case{SDL_SCANCODE_A, KMOD_NONE, 0x1E61},
           Case{SDL_SCANCODE_A, KMOD_LSHIFT, 0x1E41},
           Case{SDL_SCANCODE_A, KMOD_CAPS, 0x1E41},
           Case{SDL_SCANCODE_A, KMOD_CAPS | KMOD_RSHIFT, 0x1E61},
           Case{SDL_SCANCODE_1, KMOD_CAPS, 0x0231},
           Case{SDL_SCANCODE_1, KMOD_LSHIFT, 0x0221},
           Case{SDL_SCANCODE_C, KMOD_LCTRL, 0x2E03},
           Case{SDL_SCANCODE_RETURN, KMOD_NONE, 0x1C0D},
           Case{SDL_SCANCODE_ESCAPE, KMOD_NONE, 0x011B},
           Case{SDL_SCANCODE_SPACE, KMOD_NONE, 0x3920},
           Case{SDL_SCANCODE_F1, KMOD_NONE, 0x3B00},
           Case{SDL_SCANCODE_UP, KMOD_NONE, 0x4800},
           Case{SDL_SCANCODE_KP_8, KMOD_NONE, 0x4800},
           Case{SDL_SCANCODE_KP_8, KMOD_NUM, 0x0938},
           Case{SDL_SCANCODE_KP_ENTER, KMOD_NONE, 0x1C0D},
           Case{SDL_SCANCODE_F12, KMOD_NONE, 0x8600},
           Case{SDL_SCANCODE_PAUSE, KMOD_LCTRL, 0x0000},
           Case{SDL_SCANCODE_SCROLLLOCK, KMOD_RCTRL, 0x0000},
       }) {
    std::optional<pc::KeyStroke> stroke = host::BiosKeyStrokeFor(Key(c.scancode, c.modifiers));
    // Ctrl+Pause and Ctrl+Scroll Lock give a stroke whose word is 0, which differs from no stroke
    // at all, so presence is checked apart from the word. It must also hold before the stroke is
    // read below.
    ASSERT_TRUE(stroke.has_value()) << SDL_GetScancodeName(c.scancode) << " " << c.modifiers;
    EXPECT_EQ(stroke->Word(), c.word) << SDL_GetScancodeName(c.scancode) << " " << c.modifiers;
  }
  // Pause gives no stroke without Ctrl, and neither does keypad 5 without Num Lock.
  for (SDL_Scancode ignored : {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_PAUSE, SDL_SCANCODE_CAPSLOCK, SDL_SCANCODE_KP_5}) {
    EXPECT_FALSE(host::BiosKeyStrokeFor(Key(ignored)).has_value()) << SDL_GetScancodeName(ignored);
  }
}

TEST(SdlKeys, TheWindowsOwnKeysAreTheHostsAndLeaveTheProgramsAlone) {
  using host::WindowHotkey;
  struct Case {
    SDL_Scancode scancode;
    Uint16 modifiers;
    // Empty where the window does not claim the key.
    std::optional<WindowHotkey> hotkey;
  };
  // Either the left or the right modifier will do, but extra ones matter: Ctrl+F5 is a shot,
  // adding Alt or Shift makes it a video, and Ctrl+Alt+F12 is no hotkey although Alt+F12 is one.
  for (const Case& c : {
           Case{SDL_SCANCODE_RETURN, KMOD_LALT, WindowHotkey::Fullscreen},
           Case{SDL_SCANCODE_KP_ENTER, KMOD_RALT, WindowHotkey::Fullscreen},
           Case{SDL_SCANCODE_F11, KMOD_NONE, WindowHotkey::Fullscreen},
           Case{SDL_SCANCODE_F11, KMOD_LSHIFT, WindowHotkey::Fullscreen},
           Case{SDL_SCANCODE_F5, KMOD_LCTRL, WindowHotkey::Shot},
           Case{SDL_SCANCODE_F5, KMOD_RCTRL, WindowHotkey::Shot},
           Case{SDL_SCANCODE_F5, KMOD_LCTRL | KMOD_LALT, WindowHotkey::Video},
           Case{SDL_SCANCODE_F5, KMOD_RCTRL | KMOD_LSHIFT, WindowHotkey::Video},
           Case{SDL_SCANCODE_PAUSE, KMOD_LALT, WindowHotkey::Pause},
           Case{SDL_SCANCODE_F12, KMOD_RALT, WindowHotkey::FastForward},
           Case{SDL_SCANCODE_F6, KMOD_LCTRL, WindowHotkey::Mute},
           Case{SDL_SCANCODE_F7, KMOD_LCTRL, WindowHotkey::VolumeDown},
           Case{SDL_SCANCODE_F8, KMOD_RCTRL, WindowHotkey::VolumeUp},
           // The program's keys.
           Case{SDL_SCANCODE_RETURN, KMOD_NONE, std::nullopt},
           Case{SDL_SCANCODE_F10, KMOD_LALT, std::nullopt},
           Case{SDL_SCANCODE_F5, KMOD_NONE, std::nullopt},
           Case{SDL_SCANCODE_F5, KMOD_LALT, std::nullopt},
           Case{SDL_SCANCODE_PAUSE, KMOD_LCTRL, std::nullopt},  // Ctrl-Break
           Case{SDL_SCANCODE_PAUSE, KMOD_LCTRL | KMOD_LALT, std::nullopt},
           Case{SDL_SCANCODE_F12, KMOD_NONE, std::nullopt},
           Case{SDL_SCANCODE_F12, KMOD_LCTRL | KMOD_LALT, std::nullopt},
           Case{SDL_SCANCODE_F7, KMOD_NONE, std::nullopt},
           Case{SDL_SCANCODE_F7, KMOD_LALT, std::nullopt},
           Case{SDL_SCANCODE_F8, KMOD_LCTRL | KMOD_LALT, std::nullopt},
       }) {
    EXPECT_EQ(host::WindowHotkeyFor(Key(c.scancode, c.modifiers)), c.hotkey)
        << SDL_GetScancodeName(c.scancode) << " " << c.modifiers;
  }
}

// Post answers whether the taker needs waking, which is so only for the first post after a take
// that found nothing.
TEST(FrameMailbox, OnlyTheNewestFrameIsTakenAndOnlyOnce) {
  host::FrameMailbox mailbox;
  auto taken = std::make_unique<host::LatchedFrame>();
  // This empty take is what makes the first post below answer true.
  EXPECT_FALSE(mailbox.TakeNewest(taken));
  pc::Frame frame;
  frame.text[0] = 'A';
  EXPECT_TRUE(mailbox.Post(frame, 100)) << "the taker found nothing and waits";
  frame.text[0] = 'B';
  // Replaces the frame still waiting, so A is never seen.
  EXPECT_FALSE(mailbox.Post(frame, 200)) << "woken already";
  ASSERT_TRUE(mailbox.TakeNewest(taken));
  EXPECT_EQ(taken->frame.text[0], 'B');
  // The time belongs to the same post as the picture, not to the one it replaced.
  EXPECT_EQ(taken->refreshTime, 200);
  frame.text[0] = 'C';  // written over the frame the take gave back, not the one taken
  EXPECT_FALSE(mailbox.Post(frame, 300)) << "a taker that found a frame comes back by itself";
  EXPECT_EQ(taken->frame.text[0], 'B');
  ASSERT_TRUE(mailbox.TakeNewest(taken));
  EXPECT_EQ(taken->frame.text[0], 'C');
  // Finding nothing sets the taker waiting again, so the next post has to wake it.
  EXPECT_FALSE(mailbox.TakeNewest(taken));
  EXPECT_TRUE(mailbox.Post(frame, 400));
}

}  // namespace
