/*
 * Runs small programs on the headless host and checks what comes out: the exit code, the files
 * that timed actions write, and the messages on stderr. The actions are passed as command-line
 * options, so each run goes through the option parser first, and the last test checks that parser
 * by itself. Times count from the run's start, and the tests rely on how they fall between the
 * program's own waits and mode changes.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "crt/Console.h"
#include "crt/Runtime.h"
#include "host/headless/Headless.h"
#include "support/GoodOptions.h"
#include "support/Mode13h.h"
#include "support/StateJson.h"
#include "support/TestMachine.h"
#include "toolkit/VgaHelpers.h"

using testing_support::ReadFile;
using testing_support::TempFolder;

namespace {

// A little program that types, changes colour, waits for a key and flashes the screen.
void SampleProgram() {
  crt::StartRuntime();
  crt::StartConsole();
  toolkit::InitToolkit();
  crt::Write("seed ");
  // The number must come out the same in two runs with equal options, or their text dumps would
  // differ.
  crt::Write(static_cast<long>(crt::Random(100000)));
  crt::WriteLn();
  while (!crt::KeyPressed()) toolkit::WaitMs(10);
  // The key that ended the loop is still waiting, so ReadKey takes it at once; Enter prints as
  // "key 13".
  crt::Write("key ");
  crt::Write(static_cast<long>(crt::ReadKey()));
  testing_support::EnterMode13h();
  // The counter ends at 64001, well within 16 bits, so it can't wrap round and loop for ever.
  for (std::uint16_t i = 0; i < 64000; i += 7) pc::PokeByte(pc::GraphicsSegment, i, static_cast<std::uint8_t>(i));
  toolkit::WaitRetrace();
  // Keeps the graphics on screen long enough for a timed shot to catch them.
  toolkit::WaitMs(500);
  // This code is what RunHeadless returns when the program ends by itself.
  pc::Terminate(3);
}

}  // namespace

TEST(Headless, TwoRunsWithTheSameOptionsWriteTheSameFiles) {
  TempFolder folder;
  // Only the file names depend on `tag`; everything else is equal between the runs.
  auto run = [&folder](const std::string& tag) {
    std::filesystem::path base = folder.Path() / tag;
    // The times fit the program: at 0.4 s it still waits in text mode, the key at 0.5 s lets it go
    // on, and at 0.6 s it is in its half second of graphics. The actions need not be listed in
    // order of time.
    host::HostOptions options = testing_support::GoodHeadlessOptions(
        {"--time-of-day", "21:30:00.00", "--at", "0.5:key=y", "--at", "0.4:text=" + (base.string() + ".txt"), "--at",
         "0.6:shot=" + (base.string() + ".png"), "--at", "end:state=" + (base.string() + ".json")});
    return host::RunHeadless(options, SampleProgram, {});
  };
  EXPECT_EQ(run("a"), 3);
  EXPECT_EQ(run("b"), 3);
  for (const char* extension : {".txt", ".png", ".json"}) {
    std::string first = ReadFile(folder.Path() / (std::string("a") + extension));
    // Two empty files would compare equal and prove nothing.
    EXPECT_FALSE(first.empty()) << extension;
    EXPECT_EQ(first, ReadFile(folder.Path() / (std::string("b") + extension))) << extension;
  }
  std::string text = ReadFile(folder.Path() / "a.txt");
  EXPECT_EQ(text.rfind("C:\\>NIGHTFRY", 0), 0u);
  EXPECT_NE(text.find("\nseed "), std::string::npos);
  // The program terminates without going back to text, so the state at the end still has the
  // graphics mode.
  EXPECT_EQ(testing_support::ReadState(folder.Path() / "a.json").at("video").at("mode"), "graphics320x200");
}

TEST(Headless, TheTimeLimitEndsTheRunWithCode124) {
  // No key is ever posted, so the program would wait for ever and only the limit can end it.
  host::HostOptions options = testing_support::GoodHeadlessOptions({"--until", "2.5"});
  testing::internal::CaptureStderr();
  EXPECT_EQ(host::RunHeadless(options, SampleProgram, {}), 124);
  std::string error = testing::internal::GetCapturedStderr();
  // The message gives the limit in seconds with three decimals.
  EXPECT_NE(error.find("2.500"), std::string::npos) << error;
}

TEST(Headless, ModeChangeActionsSeeTheScreenJustBeforeTheChange) {
  TempFolder folder;
  // The cursor starts on the last row, so the line break after the number has to scroll. `{n}`
  // becomes the number of the mode change, 1 for the first.
  host::HostOptions options = testing_support::GoodHeadlessOptions(
      {"--cursor", "1,25", "--at", "0.1:key=enter", "--at", "mode:text=" + (folder.Path() / "m{n}.txt").string()});
  EXPECT_EQ(host::RunHeadless(options, SampleProgram, {}), 3);
  std::string text = ReadFile(folder.Path() / "m1.txt");
  // "seed" was written on row 25 and the line break scrolled it up to row 24.
  std::istringstream lines(text);
  std::string line;
  // After the loop `line` holds row 24, and the next getline gives row 25.
  for (int row = 1; row <= 24; ++row) std::getline(lines, line);
  EXPECT_EQ(line.rfind("seed ", 0), 0u) << text;
  std::getline(lines, line);
  EXPECT_EQ(line.rfind("key 13", 0), 0u) << text;
}

// Text memory is what the screen shows only in text mode: at the switch back from graphics, or
// at any time in graphics, text= writes nothing and says so in one line; the run goes on.
TEST(Headless, TextWhileTheScreenShowsGraphicsSaysSoAndWritesNoFile) {
  TempFolder folder;
  // Text for about 0.1 s, graphics for 0.2 s, then text again, so the action at 0.2 s falls within
  // the graphics. Returning without Terminate gives exit code 0.
  auto program = [] {
    crt::StartRuntime();
    crt::StartConsole();
    crt::Write("typed in text mode");
    toolkit::WaitMs(100);
    testing_support::EnterMode13h();
    toolkit::WaitMs(200);
    testing_support::SetVideoMode(pc::VideoMode::Text80x25);
    toolkit::WaitMs(100);
  };
  host::HostOptions options =
      testing_support::GoodHeadlessOptions({"--at", "mode:text=" + (folder.Path() / "m{n}.txt").string(), "--at",
                                            "0.2:text=" + (folder.Path() / "graphics.txt").string()});
  testing::internal::CaptureStderr();
  EXPECT_EQ(host::RunHeadless(options, program, {}), 0);
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(ReadFile(folder.Path() / "m1.txt").rfind("C:\\>", 0), 0u) << "the switch to graphics finds text";
  // m2.txt belongs to the second mode change, when the screen just before it is still graphics.
  for (const char* name : {"graphics.txt", "m2.txt"}) {
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / name)) << name;
    std::string line = "nightferry: no text=" + (folder.Path() / name).string() + " at ";
    EXPECT_NE(said.find(line), std::string::npos) << said;
  }
  EXPECT_NE(said.find(" s: the screen shows graphics (shot= takes them)\n"), std::string::npos) << said;
  // One line for each of the two refused dumps, and none for the m1.txt that was written.
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
}

TEST(Options, ErrorsNameTheBadOption) {
  struct Case {
    // `named` is what must stand between "bad option " and the colon: the option with its value,
    // or the option alone where the value is missing or the option itself is refused in a headless
    // run.
    std::vector<std::string> arguments;
    std::string named;
  };
  // The range cases lie just outside the limits: columns 1 to 80, rows 1 to 25, volume 0 to 100.
  const Case cases[] = {
      {{"--bogus"}, "--bogus"},
      {{"--until"}, "--until"},
      {{"--until", "soon"}, "--until soon"},
      {{"--cursor", "0,5"}, "--cursor 0,5"},
      {{"--cursor", "81,1"}, "--cursor 81,1"},
      {{"--time-of-day", "25:00:00.00"}, "--time-of-day 25:00:00.00"},
      {{"--at", "3:key=nosuchkey"}, "--at 3:key=nosuchkey"},
      {{"--at", "x:shot=a.png"}, "--at x:shot=a.png"},
      {{"--at", "1:mouse=3"}, "--at 1:mouse=3"},
      {{"--at", "1:shot="}, "--at 1:shot="},
      {{"--headless", "--scale", "2"}, "--scale"},
      {{"--headless", "--record", "r.txt"}, "--record"},
      {{"--at", "start:cursor=1,26"}, "--at start:cursor=1,26"},
      {{"--at", "start:key=a"}, "--at start:key=a"},
      {{"--at", "1.2.3:key=a"}, "--at 1.2.3:key=a"},
      {{"--renderer", "opengl"}, "--renderer opengl"},
      {{"--renderer"}, "--renderer"},
      {{"--headless", "--video", "a.avi"}, "--video a.avi"},
      {{"--headless", "--video"}, "--video"},
      {{"--at", "1:shot43="}, "--at 1:shot43="},
      {{"--volume", "101"}, "--volume 101"},
      {{"--volume", "-1"}, "--volume -1"},
      {{"--volume", "loud"}, "--volume loud"},
      {{"--headless", "--volume", "50"}, "--volume"},
  };
  for (const Case& c : cases) {
    host::ParsedOptions parsed = host::ParseOptions(c.arguments);
    // The colon closes the match, so an error that names "--until soon" would not pass for plain
    // "--until".
    EXPECT_EQ(parsed.error.rfind("nightferry: bad option " + c.named + ":", 0), 0u) << parsed.error;
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos);
  }
  host::ParsedOptions good =
      host::ParseOptions({"--headless", "--at", "1.25:key=ctrl-break", "--at", "end:state=s.json"});
  EXPECT_EQ(good.error, "");
  // Stops here on a wrong count, as the lines below index the actions.
  ASSERT_EQ(good.options.actions.size(), 2u);
  // Times are kept in whole nanoseconds, so 1.25 s becomes 1,250,000,000.
  EXPECT_EQ(good.options.actions[0].time, 1'250'000'000);
  // Ctrl-Break is accepted as a key name, though its key word is 0.
  EXPECT_EQ(good.options.actions[0].key.Word(), 0);
  for (auto [name, choice] :
       {std::pair{"auto", host::RendererChoice::Auto}, std::pair{"software", host::RendererChoice::Software},
        std::pair{"gpu", host::RendererChoice::Gpu}}) {
    host::ParsedOptions renderer = host::ParseOptions({"--renderer", name, "--verbose"});
    EXPECT_EQ(renderer.error, "");
    EXPECT_EQ(renderer.options.renderer, choice) << name;
    EXPECT_TRUE(renderer.options.verbose);
  }
}
