#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <set>

#include "crt/Console.h"
#include "crt/Runtime.h"
#include "host/headless/Headless.h"
#include "host/picture/Renderer.h"
#include "NightferryVersion.h"
#include "OplLogReader.h"
#include "pc/Ports.h"
#include "support/GoodOptions.h"
#include "support/HeldNote.h"
#include "support/MediaReader.h"
#include "support/Mode13h.h"
#include "support/PngReader.h"
#include "support/WavFile.h"
#include "support/TestMachine.h"
#include "toolkit/VgaHelpers.h"

using testing_support::ReadFile;
using testing_support::ReadMedia;
using testing_support::ReadPng;
using testing_support::StoredPng;
using testing_support::TempFolder;

namespace {

// The DAC entry that the graphics part of the program cycles.
constexpr std::uint8_t CycledColour = 200;

void WriteOpl(std::uint8_t reg, std::uint8_t value) {
  pc::OutPort(pc::port::OplIndex, reg);
  pc::OutPort(pc::port::OplData, value);
}

// Text for 0.3 s, then 320 x 200 with a moving bar and a cycling colour until stopped, with a
// steady organ tone on channel 0 all the while; and, each frame, that many writes to a silent
// channel of the chip, which only its log hears.
void RunCaptureProgram(int chipWritesPerFrame) {
  crt::StartRuntime();
  crt::StartConsole();
  crt::Write("captured in text mode");
  for (auto [reg, value] : testing_support::HeldNote()) WriteOpl(reg, value);
  toolkit::WaitMs(300);
  testing_support::EnterMode13h();
  for (std::uint16_t i = 0; i < 64000; ++i)
    pc::PokeByte(pc::GraphicsSegment, i, static_cast<std::uint8_t>(i % 320 / 2));
  for (std::uint8_t frame = 0;; ++frame) {
    toolkit::WaitRetrace();
    for (std::uint16_t y = 0; y < 200; ++y) {
      pc::PokeByte(pc::GraphicsSegment, static_cast<std::uint16_t>(y * 320 + frame % 320), CycledColour);
    }
    toolkit::SetDacColour(CycledColour, frame % 64, 32, 63 - frame % 64);
    for (int write = 0; write < chipWritesPerFrame; ++write) WriteOpl(0xA8, static_cast<std::uint8_t>(write));
  }
}

void CaptureProgram() { RunCaptureProgram(0); }

int CaptureUntil(const std::string& until, std::vector<std::string> arguments) {
  arguments.insert(arguments.end(), {"--time-of-day", "10:00:00.00", "--until", until});
  return host::RunHeadless(testing_support::GoodHeadlessOptions(arguments), CaptureProgram, {});
}

// Runs the program until `until` seconds with the given options; the time limit ends it, and
// that is all standard error hears of it when it is not a terminal.
void Capture(const std::string& until, const std::vector<std::string>& arguments) {
  char limitLine[100];
  std::snprintf(limitLine, sizeof limitLine, "nightferry: the program was still running at %.3f s; stopped\n",
                std::stod(until));
  testing::internal::CaptureStderr();
  EXPECT_EQ(CaptureUntil(until, arguments), host::TimeLimitExitCode);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), limitLine);
}

double Psnr(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  double squares = 0;
  std::size_t count = 0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (i % 4 == 3) continue;  // alpha
    double difference = double(a[i]) - double(b[i]);
    squares += difference * difference;
    ++count;
  }
  return 10 * std::log10(255.0 * 255.0 / (squares / static_cast<double>(count)));
}

// Moments of the capture: on the text screen, and in graphics after the colour cycled a while.
const double TextMoment = 0.2, GraphicsMoment = 0.55;
const std::string RunLength = "0.8";
const double RunSeconds = 0.8;

}  // namespace

class CaptureFormats : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder = new TempFolder;
    auto file = [](const std::string& name) { return (folder->Path() / name).string(); };
    Capture(RunLength, {"--video", file("run.mp4"), "--at", "0.2:shot43=" + file("text43.png"), "--at",
                        "0.55:shot43=" + file("graphics43.png")});
    Capture(RunLength, {"--video", file("run.mkv")});
  }
  static void TearDownTestSuite() { delete folder; }
  static std::filesystem::path File(const std::string& name) { return folder->Path() / name; }
  static std::vector<std::uint8_t> Picture(const std::string& name) { return ReadPng(File(name)).pixels; }
  static TempFolder* folder;
};
TempFolder* CaptureFormats::folder = nullptr;

TEST_F(CaptureFormats, TheMp4IsH264HighAndAacAtAConstant60FramesASecondWithItsIndexFirst) {
  testing_support::MediaContents mp4 = ReadMedia(File("run.mp4"), {TextMoment, GraphicsMoment});
  ASSERT_EQ(mp4.error, "");
  EXPECT_EQ(mp4.video.codec, "h264");
  EXPECT_EQ(mp4.video.profile, "High");
  EXPECT_EQ(mp4.video.pixelFormat, "yuv420p");
  EXPECT_EQ(mp4.video.width, 1600);
  EXPECT_EQ(mp4.video.height, 1200);
  EXPECT_DOUBLE_EQ(mp4.video.frameRate, 60);
  ASSERT_EQ(mp4.video.frameTimes.size(), 48u);
  for (std::size_t i = 0; i < mp4.video.frameTimes.size(); ++i) EXPECT_NEAR(mp4.video.frameTimes[i], i / 60.0, 1e-4);
  EXPECT_NEAR(mp4.durationSeconds, RunSeconds, 1 / 60.0);
  EXPECT_EQ(mp4.audio.codec, "aac");
  EXPECT_EQ(mp4.audio.profile, "LC");
  EXPECT_EQ(mp4.audio.sampleRate, 48000);
  EXPECT_EQ(mp4.audio.channels, 2);
  EXPECT_NEAR(mp4.audio.durationSeconds, RunSeconds, 1 / 60.0);
  EXPECT_GT(mp4.audio.peak, 0.05);

  std::vector<std::string> boxes = testing_support::TopLevelBoxes(File("run.mp4"));
  auto moov = std::find(boxes.begin(), boxes.end(), "moov");
  auto mdat = std::find(boxes.begin(), boxes.end(), "mdat");
  ASSERT_NE(mdat, boxes.end());
  EXPECT_LT(moov, mdat);

  ASSERT_EQ(mp4.pictures.size(), 2u);
  EXPECT_GT(Psnr(mp4.pictures[0], Picture("text43.png")), 40);
  EXPECT_GT(Psnr(mp4.pictures[1], Picture("graphics43.png")), 38);
}

TEST_F(CaptureFormats, TheMkvIsLosslessWithAFramePerRefreshAtItsOwnTime) {
  testing_support::MediaContents mkv = ReadMedia(File("run.mkv"), {TextMoment, GraphicsMoment});
  ASSERT_EQ(mkv.error, "");
  EXPECT_EQ(mkv.video.codec, "ffv1");
  EXPECT_EQ(mkv.video.width, 1600);
  EXPECT_EQ(mkv.video.height, 1200);
  // Matroska counts in milliseconds: each refresh's time, rounded, 1/70.086 s apart.
  ASSERT_EQ(mkv.video.frameTimes.size(), 57u);
  for (std::size_t i = 0; i < mkv.video.frameTimes.size(); ++i) {
    EXPECT_NEAR(mkv.video.frameTimes[i], i / 70.086, 0.0006) << i;
  }
  EXPECT_NEAR(mkv.durationSeconds, RunSeconds, 1 / 70.0);
  EXPECT_EQ(mkv.audio.codec, "flac");
  EXPECT_EQ(mkv.audio.sampleRate, 49716);
  EXPECT_EQ(mkv.audio.channels, 2);
  EXPECT_EQ(mkv.audio.samples, 39773);  // every sample of the chip before 0.8 s
  EXPECT_GT(mkv.audio.peak, 0.05);

  ASSERT_EQ(mkv.pictures.size(), 2u);
  EXPECT_TRUE(mkv.pictures[0] == Picture("text43.png"));
  EXPECT_TRUE(mkv.pictures[1] == Picture("graphics43.png"));
}

// A player shows the title and the program that made the file; a converter keeps the .mkv's
// frames at the refresh rate.
TEST_F(CaptureFormats, BothVideosNameTheirTitleAndProgramAndTheMkvItsRefreshRate) {
  for (const char* name : {"run.mp4", "run.mkv"}) {
    testing_support::MediaContents video = ReadMedia(File(name));
    EXPECT_EQ(video.title, "NiGHT FeRRY") << name;
    EXPECT_EQ(video.comment, "made by nightferry " NIGHTFERRY_VERSION) << name;
  }
  EXPECT_NEAR(ReadMedia(File("run.mkv")).video.frameRate, 25'175'000.0 / (800 * 449), 0.001);
}

TEST(Capture, TheSameOptionsGiveTheSameFileByteForByte) {
  TempFolder folder;
  for (const char* extension : {".mp4", ".mkv"}) {
    std::string first = (folder.Path() / (std::string("a") + extension)).string();
    std::string second = (folder.Path() / (std::string("b") + extension)).string();
    Capture("0.5", {"--video", first});
    Capture("0.5", {"--video", second});
    std::string bytes = ReadFile(first);
    EXPECT_GT(bytes.size(), 1000u) << extension;
    EXPECT_TRUE(bytes == ReadFile(second)) << extension;
  }
}

// A video to share and one to archive from one run, and every other capture twice: each file is
// written, and files of one format are the same.
TEST(Capture, EachOfARepeatedCaptureOptionWritesItsFile) {
  TempFolder folder;
  auto file = [&folder](const std::string& name) { return (folder.Path() / name).string(); };
  Capture("0.5", {"--video", file("a.mp4"), "--video", file("b.mkv"), "--audio", file("a.wav"), "--audio",
                  file("b.wav"), "--opl", file("a.vgm"), "--opl", file("b.dro")});
  for (const char* video : {"a.mp4", "b.mkv"}) {
    testing_support::MediaContents contents = ReadMedia(file(video));
    EXPECT_EQ(contents.error, "") << video;
    EXPECT_NEAR(contents.durationSeconds, 0.5, 1 / 60.0) << video;
    EXPECT_GT(contents.audio.peak, 0.05) << video;
  }
  std::string sound = ReadFile(file("a.wav"));
  EXPECT_GT(sound.size(), 0.5 * 49'716 * 4);
  EXPECT_TRUE(sound == ReadFile(file("b.wav")));
  music_test::ReplayedLog vgm = music_test::ReplayWithAdplug(file("a.vgm"));
  music_test::ReplayedLog dro = music_test::ReplayWithAdplug(file("b.dro"));
  ASSERT_TRUE(vgm.loaded && dro.loaded);
  EXPECT_EQ(vgm.writes.size(), testing_support::HeldNote().size());
  EXPECT_EQ(dro.writes.size(), vgm.writes.size());
}

TEST(Shots, TheRawShotIsIndexedWithTheDacsPaletteAndThePixelAspectAndTheAspectShotIsItEnlargedFiveBySix) {
  TempFolder folder;
  auto file = [&folder](const std::string& name) { return (folder.Path() / name).string(); };
  Capture("0.6", {"--at", "0.2:shot=" + file("text.png"), "--at", "0.55:shot=" + file("graphics.png"), "--at",
                  "0.55:shot43=" + file("graphics43.png")});
  struct Case {
    std::string name;
    int width, height;
    std::size_t colours;
    std::uint32_t acrossPerUnit, downPerUnit;  // a pixel 5 wide and 6 high: 6 across for 5 down
  };
  for (const Case& c : {Case{"text.png", 720, 400, 16, 27, 20}, Case{"graphics.png", 320, 200, 256, 6, 5}}) {
    StoredPng shot = ReadPng(file(c.name));
    EXPECT_EQ(shot.width, c.width) << c.name;
    EXPECT_EQ(shot.height, c.height) << c.name;
    EXPECT_EQ(shot.colourType, 3) << c.name;  // indexed
    EXPECT_EQ(shot.palette.size(), c.colours * 3) << c.name;
    EXPECT_EQ(shot.pixelsPerUnitX, c.acrossPerUnit) << c.name;
    EXPECT_EQ(shot.pixelsPerUnitY, c.downPerUnit) << c.name;
  }

  // Light grey text on black: the console's colours 7 and 0 as the default DAC gives them.
  StoredPng text = ReadPng(file("text.png"));
  EXPECT_EQ(std::vector<std::uint8_t>(text.palette.begin() + 7 * 3, text.palette.begin() + 8 * 3),
            (std::vector<std::uint8_t>{0xAA, 0xAA, 0xAA}));
  EXPECT_GT(std::count(text.pixels.begin(), text.pixels.end(), 7), 100);
  EXPECT_TRUE(std::all_of(text.pixels.begin(), text.pixels.end(),
                          [](std::uint8_t colour) { return colour == 0 || colour == 7; }));

  // The cycled colour as the DAC held it: green 32, red and blue adding up to 63, on its way.
  StoredPng graphics = ReadPng(file("graphics.png"));
  const std::uint8_t* cycled = &graphics.palette[CycledColour * 3];
  EXPECT_EQ(cycled[1], host::DacToByte(32));
  EXPECT_EQ((cycled[0] >> 2) + (cycled[2] >> 2), 63);
  EXPECT_GT(cycled[0], 0);
  EXPECT_EQ(graphics.pixels[0], CycledColour);  // the bar's first column
  EXPECT_EQ(graphics.pixels[319], 159);

  StoredPng enlarged = ReadPng(file("graphics43.png"));
  ASSERT_EQ(enlarged.width, 1600);
  ASSERT_EQ(enlarged.height, 1200);
  ASSERT_EQ(enlarged.bytesPerPixel, 4);
  int wrong = 0;
  for (int y = 0; y < 1200; ++y) {
    for (int x = 0; x < 1600; ++x) {
      const std::uint8_t* pixel = &enlarged.pixels[(static_cast<std::size_t>(y) * 1600 + x) * 4];
      const std::uint8_t* colour = &graphics.palette[graphics.pixels[y / 6 * 320 + x / 5] * 3];
      wrong += pixel[0] != colour[0] || pixel[1] != colour[1] || pixel[2] != colour[2] || pixel[3] != 0xFF;
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(Capture, AVideoIntoAFolderThatIsNotThereIsRefusedBeforeTheRun) {
  TempFolder folder;
  std::filesystem::path missing = folder.Path() / "no-such-folder" / "run.mkv";
  testing::internal::CaptureStderr();
  EXPECT_EQ(host::RunHeadless(testing_support::GoodHeadlessOptions({"--until", "0.1", "--video", missing.string()}),
                              CaptureProgram, {}),
            2);
  std::string error = testing::internal::GetCapturedStderr();
  EXPECT_EQ(error.rfind("nightferry: cannot write " + missing.string(), 0), 0u) << error;
  EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
}

namespace {

struct ChildRun {
  int exitCode = -1;
  std::string errors;
};

// Runs the capture program headless in a child process in `folder`, whose files cannot grow past
// `limit` bytes, as on a disk that fills up; the child's exit code and what it said.
ChildRun CaptureUnderFileLimit(const std::filesystem::path& folder, rlim_t limit,
                               const std::vector<std::string>& arguments) {
  std::filesystem::path errors = folder / "errors.txt";
  pid_t child = fork();
  if (child == 0) {
    rlimit fileLimit{limit, limit};
    std::FILE* log = std::fopen(errors.c_str(), "w");
    if (chdir(folder.c_str()) != 0 || log == nullptr || setrlimit(RLIMIT_FSIZE, &fileLimit) != 0) _exit(127);
    std::signal(SIGXFSZ, SIG_IGN);
    dup2(fileno(log), STDERR_FILENO);
    _exit(host::RunHeadless(testing_support::GoodHeadlessOptions(arguments), [] { RunCaptureProgram(200); }, {}));
  }
  ChildRun run;
  int status = 0;
  if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  run.errors = ReadFile(errors);
  std::filesystem::remove(errors);
  return run;
}

}  // namespace

// A capture that outgrows the disk during the run stops alone: one line, nothing under its name
// or beside it, while the run and the other captures go on and the exit code is the program's.
TEST(Capture, ACaptureThatFillsTheDiskStopsAloneAndTheRunGoesOn) {
  struct Case {
    std::string failing;  // the capture that outgrows the limit
    rlim_t limit;         // between its size and those of the others
    std::vector<std::string> arguments;
    std::set<std::string> kept;
  };
  const Case cases[] = {
      {"run.mkv",
       250'000,
       {"--video", "run.mkv", "--audio", "a.wav", "--opl", "o.vgm", "--at", "0.5:shot=s.png"},
       {"a.wav", "o.vgm", "s.png"}},
      {"a.wav", 100'000, {"--audio", "a.wav", "--opl", "o.vgm", "--at", "0.5:shot43=s43.png"}, {"o.vgm", "s43.png"}},
      {"o.vgm", 20'000, {"--opl", "o.vgm", "--at", "0.5:shot=s.png", "--at", "end:state=e.json"}, {"s.png", "e.json"}},
      {"s43.png",
       5'000,
       {"--at", "0.5:shot43=s43.png", "--at", "0.5:shot=s.png", "--at", "end:state=e.json"},
       {"s.png", "e.json"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing);
    TempFolder folder;
    std::vector<std::string> arguments = {"--until", "1"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    ChildRun run = CaptureUnderFileLimit(folder.Path(), c.limit, arguments);
    EXPECT_EQ(run.exitCode, host::TimeLimitExitCode);
    EXPECT_NE(run.errors.find("nightferry: cannot write " + c.failing + ": File too large\n"), std::string::npos)
        << run.errors;
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 2) << "and the time limit's: " << run.errors;
    EXPECT_EQ(testing_support::FolderNames(folder.Path()), c.kept);
    if (c.kept.contains("a.wav")) {
      EXPECT_EQ(testing_support::ReadWav(folder.Path() / "a.wav").samples.size(), 2u * 49'716);
    }
  }
}

TEST(Capture, OnATerminalProgressIsOneLineThatUpdatesAndEndsBeforeTheNext) {
  TempFolder folder;
  int terminal = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  ASSERT_EQ(grantpt(terminal), 0);
  ASSERT_EQ(unlockpt(terminal), 0);
  int errors = open(ptsname(terminal), O_RDWR | O_NOCTTY);
  ASSERT_GE(errors, 0);
  std::fflush(stderr);
  int saved = dup(STDERR_FILENO);
  dup2(errors, STDERR_FILENO);
  int exitCode = CaptureUntil("1.5", {"--video", (folder.Path() / "run.mp4").string()});
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  close(errors);
  std::string shown;
  char chunk[4096];
  fcntl(terminal, F_SETFL, O_NONBLOCK);
  for (ssize_t got; (got = read(terminal, chunk, sizeof chunk)) > 0;)
    shown.append(chunk, static_cast<std::size_t>(got));
  close(terminal);

  EXPECT_EQ(exitCode, host::TimeLimitExitCode);
  EXPECT_EQ(shown.rfind("\rnightferry: captured ", 0), 0u) << shown;
  // The terminal turns each line end into a carriage return and a line feed.
  EXPECT_NE(shown.find("\rnightferry: captured 1.5 s of 1.5 s\r\nnightferry: the program was still running at 1.500 s"),
            std::string::npos)
      << shown;
  EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 2) << shown;
}
