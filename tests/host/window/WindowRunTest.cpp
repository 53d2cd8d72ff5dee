// The window front end on a virtual X server: what it shows, read back from the renderer,
// and how a run ends.
#include <gtest/gtest.h>
#include <SDL.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>

#include "XvfbFixture.h"
#include "host/picture/Image.h"
#include "host/picture/PictureLayout.h"
#include "host/picture/VgaFont.h"
#include "host/window/Window.h"
#include "pc/CurrentMachine.h"
#include "pc/Keyboard.h"
#include "pc/Machine.h"
#include "pc/Ports.h"
#include "pc/Services.h"
#include "support/GoodOptions.h"
#include "support/Mode13h.h"
#include "support/Png.h"
#include "support/TestMachine.h"

using testing_support::Brightness;
using testing_support::LoadPng;
using testing_support::TempFolder;

namespace {

// How many of a text cell's 9 x 16 pixels, sampled at their centres in a shot of the whole
// text screen, are lit as the VGA font lights them for `character`.
int PixelsMatchingTheFont(const host::RgbaImage& shot, int column, int row, std::uint8_t character) {
  const host::VgaFont& font = host::TheVgaFont();
  double scaleX = shot.width / 720.0, scaleY = shot.height / 400.0;
  int matching = 0;
  for (int line = 0; line < 16; ++line) {
    for (int x = 0; x < 9; ++x) {
      bool lit = x < 8 && ((font[character][line] >> (7 - x)) & 1) != 0;
      int shotX = static_cast<int>((column * 9 + x + 0.5) * scaleX);
      int shotY = static_cast<int>((row * 16 + line + 0.5) * scaleY);
      if ((Brightness(shot, shotX, shotY) > 85) == lit) ++matching;
    }
  }
  return matching;
}

// Lines of the program's own on standard error; libraries below it may add their warnings.
int OwnLines(const std::string& error) {
  int count = 0;
  for (std::size_t at = error.find("nightferry:"); at != std::string::npos; at = error.find("nightferry:", at + 1)) {
    ++count;
  }
  return count;
}

void Wait(int ms) { pc::CurrentMachine().WaitFor(static_cast<pc::Nanoseconds>(ms) * 1'000'000); }

// Waits on the machine's clock, the window going on, until a file is there (at most 20 s).
void WaitForFile(const std::filesystem::path& path) {
  for (int tries = 0; tries < 400 && !std::filesystem::exists(path); ++tries) Wait(50);
}

// The left half of the 320 x 200 screen in DAC colour 1 (pure red), the right half in 2 (blue).
void PaintHalves() {
  pc::OutPort(pc::port::DacWriteIndex, 1);
  for (std::uint8_t component : {63, 0, 0, 0, 0, 63}) pc::OutPort(pc::port::DacData, component);
  for (std::uint16_t y = 0; y < 200; ++y) {
    for (std::uint16_t x = 0; x < 320; ++x) pc::PokeByte(pc::GraphicsSegment, y * 320 + x, x < 160 ? 1 : 2);
  }
}

// Ctrl+F5 as the window gets it, and the time it takes.
void PressCtrlF5() {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.scancode = SDL_SCANCODE_F5;
  event.key.keysym.sym = SDLK_F5;
  event.key.keysym.mod = KMOD_LCTRL;
  SDL_PushEvent(&event);
  Wait(300);
}

class WindowOnXvfb : public OnXvfb<> {
 protected:
  TempFolder folder;
};

TEST_F(WindowOnXvfb, ShowsThePromptAndTheGraphicsAt4To3AndLetterboxesAfterAResize) {
  // A shot before each mode change: 1 the text screen, 2 graphics in the default window,
  // 3 graphics after the window was made wide and low.
  host::HostOptions options =
      testing_support::GoodOptions({"--at", "mode:shot=" + (folder.Path() / "shot{n}.png").string()});
  bool resized = false;
  std::int64_t ticks = 0;
  int exitCode = host::RunWindow(options,
                                 [&] {
                                   Wait(400);
                                   testing_support::EnterMode13h();
                                   PaintHalves();
                                   Wait(300);
                                   testing_support::EnterMode13h();
                                   PaintHalves();
                                   resized = testing_support::ResizeWindowTitled("NiGHT FeRRY", 1000, 500);
                                   Wait(700);
                                   testing_support::SetVideoMode(pc::VideoMode::Text80x25);
                                   ticks = pc::CurrentMachine().TimerTicks();
                                   pc::Terminate(7);
                                 },
                                 {});
  EXPECT_EQ(exitCode, 7);
  EXPECT_TRUE(resized);
  EXPECT_GE(ticks, 26);  // the timer ticks ran on the machine's timeline, about 18 a second

  host::RgbaImage text = LoadPng(folder.Path() / "shot1.png");
  ASSERT_EQ(text.width, 1280);  // the default window on a 1280 x 1024 screen: 4 x 320 x 240
  ASSERT_EQ(text.height, 960);
  const std::string prompt = "C:\\>NIGHTFRY";
  for (int column = 0; column < 80; ++column) {
    auto character = static_cast<std::uint8_t>(column < static_cast<int>(prompt.size()) ? prompt[column] : ' ');
    // All but the odd sample on a glyph's edge, where the filter blends two font pixels.
    EXPECT_GE(PixelsMatchingTheFont(text, column, 0, character), 140) << "column " << column + 1;
  }
  for (int row = 2; row < 25; ++row) {
    for (int column : {0, 39, 79})
      EXPECT_EQ(PixelsMatchingTheFont(text, column, row, ' '), 144) << row << "," << column;
  }

  host::RgbaImage graphics = LoadPng(folder.Path() / "shot2.png");
  ASSERT_EQ(graphics.width, 1280);
  ASSERT_EQ(graphics.height, 960);
  for (auto [x, y] : {std::pair{0, 0}, std::pair{630, 480}, std::pair{0, 959}}) {
    EXPECT_EQ(graphics.Pixel(x, y)[0], 255) << x << "," << y;
    EXPECT_EQ(graphics.Pixel(x, y)[2], 0) << x << "," << y;
  }
  for (auto [x, y] : {std::pair{1279, 0}, std::pair{650, 480}, std::pair{1279, 959}}) {
    EXPECT_EQ(graphics.Pixel(x, y)[0], 0) << x << "," << y;
    EXPECT_EQ(graphics.Pixel(x, y)[2], 255) << x << "," << y;
  }

  host::RgbaImage wide = LoadPng(folder.Path() / "shot3.png");
  ASSERT_EQ(wide.width, 1000);
  ASSERT_EQ(wide.height, 500);
  for (int y : {0, 250, 499}) {
    int left = 0, right = wide.width - 1;
    while (left < wide.width && Brightness(wide, left, y) == 0) ++left;
    while (right > left && Brightness(wide, right, y) == 0) --right;
    int width = right - left + 1;
    EXPECT_NEAR(width / 500.0, 4.0 / 3.0, 0.01) << "row " << y;   // 4:3, not stretched
    EXPECT_NEAR(left, wide.width - 1 - right, 1) << "row " << y;  // centred between black bars
    EXPECT_EQ(wide.Pixel(left + width / 4, y)[0], 255) << "row " << y;
    EXPECT_EQ(wide.Pixel(right - width / 4, y)[2], 255) << "row " << y;
  }
}

// Each way of ending a run from outside: at once, with its own exit code, nothing left behind.
// A scale that fits is taken; a larger one is reduced to what fits, with one line.
TEST_F(WindowOnXvfb, AScaleLargerThanTheScreenIsReducedToWhatFits) {
  struct Case {
    const char* scale;
    host::Size window;
    std::string said;
  };
  const Case cases[] = {
      {"2", {640, 480}, ""},
      {"16",
       {1280, 960},
       "nightferry: --scale 16 (5120 x 3840) does not fit the screen's 1280 x 1024; the window opens at 4 (1280 x "
       "960)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    std::filesystem::path shot = folder.Path() / (std::string(c.scale) + ".png");
    host::HostOptions options = testing_support::GoodOptions({"--scale", c.scale, "--at", "0.1:shot=" + shot.string()});
    testing::internal::CaptureStderr();
    EXPECT_EQ(host::RunWindow(options, [] { Wait(200); }, {}), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
    host::RgbaImage shown = LoadPng(shot);
    EXPECT_EQ(shown.width, c.window.width);
    EXPECT_EQ(shown.height, c.window.height);
  }
}

TEST_F(WindowOnXvfb, ClosingTheWindowOrASignalEndsTheRunCleanly) {
  struct Case {
    const char* name;
    std::function<void()> stop;
    int exitCode;
  };
  auto closeWindow = [] {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
  };
  testing_support::InsideFolder inside(folder.Path());
  for (const Case& c :
       {Case{"close", closeWindow, 0}, Case{"SIGINT", [] { kill(getpid(), SIGINT); }, 130},
        Case{"SIGTERM", [] { kill(getpid(), SIGTERM); }, 143}, Case{"SIGHUP", [] { kill(getpid(), SIGHUP); }, 129},
        Case{"SIGQUIT", [] { kill(getpid(), SIGQUIT); }, 131}}) {
    bool created = false, opened = false;
    std::ofstream(folder.Path() / "KEPT.DAT") << "the user's";
    int exitCode = host::RunWindow(testing_support::GoodOptions({}),
                                   [&] {
                                     pc::DosFiles& files = pc::CurrentMachine().Files();
                                     created = !files.Create("STAGED.TMP").Failed();
                                     opened = !files.Open("KEPT.DAT", pc::DosOpenMode::Read).Failed();
                                     Wait(300);
                                     c.stop();
                                     Wait(60'000);
                                     pc::Terminate(9);
                                   },
                                   {});
    EXPECT_EQ(exitCode, c.exitCode) << c.name;
    EXPECT_TRUE(created && opened) << c.name;
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "STAGED.TMP")) << c.name;
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "KEPT.DAT")) << c.name;  // only what the run made goes
  }
}

TEST_F(WindowOnXvfb, CtrlF5SavesBothShotsUnderTheNextFreeNumbersAndNeverReachesTheProgram) {
  testing_support::InsideFolder inside(folder.Path());
  std::ofstream(folder.Path() / "nightferry-0001.png") << "an earlier run's";
  bool keyReachedTheProgram = true;
  testing::internal::CaptureStderr();
  int exitCode =
      host::RunWindow(testing_support::GoodOptions({}),
                      [&] {
                        Wait(300);
                        // Each shot is waited for: a sanitizer's build may take longer than a pause.
                        for (const char* number : {"0002", "0003"}) {
                          PressCtrlF5();
                          WaitForFile(folder.Path() / ("nightferry-" + std::string(number) + "-1600x1200.png"));
                        }
                        const pc::BiosDataArea& bios = pc::CurrentMachine().BiosData();
                        keyReachedTheProgram = bios.Word(pc::BiosDataArea::KeyboardHeadOffset) !=
                                               bios.Word(pc::BiosDataArea::KeyboardTailOffset);
                        pc::Terminate(0);
                      },
                      {});
  std::string error = testing::internal::GetCapturedStderr();
  EXPECT_EQ(exitCode, 0);
  EXPECT_FALSE(keyReachedTheProgram);
  EXPECT_NE(error.find("nightferry: saved nightferry-0002.png and nightferry-0002-1600x1200.png\n"), std::string::npos)
      << error;
  EXPECT_EQ(OwnLines(error), 2) << error;
  for (const char* number : {"0002", "0003"}) {
    host::RgbaImage raw = LoadPng(folder.Path() / ("nightferry-" + std::string(number) + ".png"));
    host::RgbaImage enlarged = LoadPng(folder.Path() / ("nightferry-" + std::string(number) + "-1600x1200.png"));
    EXPECT_EQ(raw.width, 720) << number;
    EXPECT_EQ(enlarged.width, 1600) << number;
    EXPECT_EQ(enlarged.height, 1200) << number;
  }
}

// Ctrl+F5 where the folder cannot take the shots says so in one short line, and the run goes
// on; a folder of any depth takes them.
TEST_F(WindowOnXvfb, CtrlF5ThatCannotSaveSaysSoInOneLineAndTheRunGoesOn) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path& shots)> spoil;  // on the program's thread, before the key
    std::function<void(const std::filesystem::path& shots)> mend;
    std::string line;
  };
  // Another's unreadable folder: root reads every folder, so root looks as the user nobody.
  auto unreadable = [](const std::filesystem::path& shots) {
    chmod(shots.c_str(), 0);
    if (geteuid() == 0) {
      EXPECT_EQ(seteuid(65534), 0);
    }
  };
  auto readable = [](const std::filesystem::path& shots) {
    if (getuid() == 0) {
      EXPECT_EQ(seteuid(0), 0);
    }
    chmod(shots.c_str(), 0755);
  };
  auto removed = [](const std::filesystem::path& shots) { std::filesystem::remove(shots); };
  auto nothing = [](const std::filesystem::path&) {};
  const Case cases[] = {
      {"unreadable", unreadable, readable, "nightferry: cannot write nightferry-0001.png: Permission denied\n"},
      {"removed", removed, nothing, "nightferry: cannot write nightferry-0001.png: No such file or directory\n"},
      {"5,040 characters deep", nothing, nothing,
       "nightferry: saved nightferry-0001.png and nightferry-0001-1600x1200.png\n"},
  };
  std::filesystem::path before = std::filesystem::current_path();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::path shots = folder.Path() / "shots";
    std::filesystem::create_directory(shots);
    ASSERT_EQ(chdir(shots.c_str()), 0);
    if (c.line.find("saved") != std::string::npos) {
      for (int depth = 0; depth < 24; ++depth) {  // 24 x 210 characters
        std::string step(209, 'd');
        ASSERT_EQ(mkdir(step.c_str(), 0755), 0);
        ASSERT_EQ(chdir(step.c_str()), 0);
      }
    }
    testing::internal::CaptureStderr();
    int exitCode = host::RunWindow(testing_support::GoodOptions({}),
                                   [&] {
                                     Wait(300);
                                     c.spoil(shots);
                                     PressCtrlF5();
                                     c.mend(shots);
                                     pc::Terminate(5);
                                   },
                                   {});
    std::string error = testing::internal::GetCapturedStderr();
    EXPECT_EQ(exitCode, 5) << "the run went on to the program's end";
    EXPECT_EQ(error, c.line);
    if (c.line.find("saved") != std::string::npos) {
      EXPECT_EQ(LoadPng("nightferry-0001-1600x1200.png").width, 1600);
    }
    ASSERT_EQ(chdir(before.c_str()), 0);
    std::filesystem::remove_all(shots);
  }
}

TEST_F(WindowOnXvfb, WithoutASoundDeviceTheRunGoesOnSilentAndSaysSoOnce) {
  setenv("SDL_AUDIODRIVER", "none-such", 1);
  std::int64_t ticks = 0;
  testing::internal::CaptureStderr();
  int exitCode = host::RunWindow(testing_support::GoodOptions({}),
                                 [&] {
                                   Wait(600);
                                   ticks = pc::CurrentMachine().TimerTicks();
                                   pc::Terminate(0);
                                 },
                                 {});
  std::string error = testing::internal::GetCapturedStderr();
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(ticks, 10);  // the ticks of 0.6 s of the timeline, as on the emulated clock
  EXPECT_NE(error.find("no audio device"), std::string::npos) << error;
  EXPECT_EQ(OwnLines(error), 1) << error;
}

TEST(Window, WithoutADisplayOneLineAndExitCode1) {
  const char* display = std::getenv("DISPLAY");
  std::string saved = display != nullptr ? display : "";
  unsetenv("DISPLAY");
  testing::internal::CaptureStderr();
  bool ran = false;
  int exitCode = host::RunWindow({}, [&ran] { ran = true; }, {});
  std::string error = testing::internal::GetCapturedStderr();
  if (display != nullptr) setenv("DISPLAY", saved.c_str(), 1);
  EXPECT_EQ(exitCode, 1);
  EXPECT_FALSE(ran);
  EXPECT_NE(error.find("no display"), std::string::npos) << error;
  EXPECT_EQ(OwnLines(error), 1) << error;
}

// Checked before the window opens, as headless: one line, exit code 2, nothing run.
TEST(Window, ACaptureThatCannotBeWrittenIsRefusedBeforeTheWindowOpens) {
  host::HostOptions options = testing_support::GoodOptions({"--at", "1:shot=/no/such/folder/a.png"});
  testing::internal::CaptureStderr();
  bool ran = false;
  int exitCode = host::RunWindow(options, [&ran] { ran = true; }, {});
  std::string error = testing::internal::GetCapturedStderr();
  EXPECT_EQ(exitCode, 2);
  EXPECT_FALSE(ran);
  EXPECT_EQ(error.rfind("nightferry: cannot write /no/such/folder/a.png: ", 0), 0u) << error;
  EXPECT_EQ(OwnLines(error), 1) << error;
}

}  // namespace
