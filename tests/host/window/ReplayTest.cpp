// A session watched in the window, driven from outside as a person would drive it, recorded
// and replayed headless: the same states, frames and sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>

#include "XvfbFixture.h"
#include "support/ChildProcess.h"
#include "support/Png.h"
#include "support/StateJson.h"
#include "support/TestMachine.h"

using testing_support::LoadPng;
using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::XdoTool;

namespace {

int RunHeadless(const std::filesystem::path& folder, const std::vector<std::string>& arguments) {
  return testing_support::RunTool(testing_support::ProgramPath(), arguments, {.folder = folder}).exitCode;
}

// Whether a pixel and its eight neighbours have one colour: every way of enlarging the frame,
// filtered or not, then shows that colour at the middle of the pixel's place.
bool Uniform(const host::RgbaImage& frame, int x, int y) {
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      int nx = std::clamp(x + dx, 0, frame.width - 1), ny = std::clamp(y + dy, 0, frame.height - 1);
      if (std::memcmp(frame.Pixel(nx, ny), frame.Pixel(x, y), 3) != 0) return false;
    }
  }
  return true;
}

// The share of a frame's uniform pixels that a window's shot of it shows in their colour.
double ShareShownAlike(const host::RgbaImage& window, const host::RgbaImage& frame) {
  int uniform = 0, alike = 0;
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      if (!Uniform(frame, x, y)) continue;
      const std::uint8_t* shown = window.Pixel((2 * x + 1) * window.width / (2 * frame.width),
                                               (2 * y + 1) * window.height / (2 * frame.height));
      const std::uint8_t* pixel = frame.Pixel(x, y);
      bool same = true;
      for (int channel = 0; channel < 3; ++channel) same = same && std::abs(shown[channel] - pixel[channel]) <= 8;
      ++uniform;
      alike += same ? 1 : 0;
    }
  }
  return uniform == 0 ? 0 : static_cast<double>(alike) / uniform;
}

struct RecordedInput {
  int motions = 0, keys = 0;
  double first = 1e9;
};

RecordedInput ReadRecord(const std::filesystem::path& path) {
  RecordedInput input;
  std::ifstream file(path);
  for (std::string line; std::getline(file, line);) {
    if (line.empty() || line[0] == '#' || line.rfind("start:", 0) == 0) continue;
    input.first = std::min(input.first, std::stod(line.substr(0, line.find(':'))));
    if (line.find(":mouse=") != std::string::npos) ++input.motions;
    if (line.find(":key=space") != std::string::npos) ++input.keys;
  }
  return input;
}

class ReplayOnXvfb : public OnXvfb<> {
 protected:
  TempFolder folder;
};

// The mouse moves over two seconds of the scene, then a key starts the melt-down. The times
// count from the window's appearance, just before the machine starts.
void DriveTheWindow() {
  std::string window = testing_support::WaitForWindowTitled("NiGHT FeRRY");
  auto appeared = std::chrono::steady_clock::now();
  std::this_thread::sleep_until(appeared + std::chrono::milliseconds(13'000));
  // One xdotool for all of it: a process a step would stretch the two seconds on a busy host,
  // up to the key coming after the run's end.
  std::vector<std::string> steps = {"mousemove", "--window", window, "480", "360"};
  for (int step = 0; step < 50; ++step) {
    std::vector<std::string> move = step < 25 ? std::vector<std::string>{"mousemove_relative", "--", "6", "2"}
                                              : std::vector<std::string>{"mousemove_relative", "--", "-4", "3"};
    steps.insert(steps.end(), move.begin(), move.end());
    steps.insert(steps.end(), {"sleep", "0.04"});
  }
  steps.insert(steps.end(), {"windowfocus", "--sync", window, "key", "space"});
  XdoTool(steps);
}

TEST_F(ReplayOnXvfb, ARecordedWindowSessionReplaysHeadlessBitForBit) {
  // Shots in the scene and in the melt-down, states before any input, in the scene and at the end.
  auto captures = [](const std::string& tag) {
    return std::vector<std::string>{"--time-of-day", "21:30:00.00",
                                    "--at",          "10:state=" + tag + "10.json",
                                    "--at",          "14.3:shot=" + tag + "a.png",
                                    "--at",          "14.7:state=" + tag + "12.json",
                                    "--at",          "15.1:shot=" + tag + "b.png",
                                    "--at",          "16.4:shot=" + tag + "c.png",
                                    "--at",          "end:state=" + tag + "end.json",
                                    "--audio",       tag + ".wav",
                                    "--until",       "17"};
  };
  std::vector<std::string> window = captures("window");
  window.insert(window.end(), {"--record", "session.txt"});
  testing_support::Child run(testing_support::ProgramPath(), window, {.folder = folder.Path()});
  DriveTheWindow();
  testing_support::ToolRun ran = run.Wait();
  ASSERT_EQ(ran.exitCode, 124) << ran.errors;

  RecordedInput input = ReadRecord(folder.Path() / "session.txt");
  EXPECT_GE(input.motions, 20);
  EXPECT_EQ(input.keys, 1);
  EXPECT_GT(input.first, 10.0) << "the state at 10 s is one of a run without input";

  std::vector<std::string> replay = captures("replay");
  replay.insert(replay.begin(), {"--headless", "--script", "session.txt"});
  replay.insert(replay.end(), {"--at", "14.3143:shot=next.png"});  // one refresh after shot a
  EXPECT_EQ(RunHeadless(folder.Path(), replay), 124);
  EXPECT_EQ(RunHeadless(folder.Path(), {"--headless", "--time-of-day", "21:30:00.00", "--at", "10:state=still10.json",
                                        "--at", "14.7:state=still12.json", "--until", "15"}),
            124);

  auto file = [this](const std::string& name) { return ReadFile(folder.Path() / name); };
  for (const char* state : {"10.json", "12.json", "end.json"}) {
    EXPECT_FALSE(file(std::string("window") + state).empty()) << state;
    EXPECT_TRUE(file(std::string("window") + state) == file(std::string("replay") + state)) << state;
  }
  EXPECT_TRUE(file("window10.json") == file("still10.json")) << "without input the window keeps the headless timeline";
  EXPECT_FALSE(file("window12.json") == file("still12.json")) << "the input reached the program";
  nlohmann::json end = testing_support::ReadState(folder.Path() / "windowend.json");
  EXPECT_EQ(end["keyboard"]["keys"], nlohmann::json::array({0x3920}));  // the space, still waiting
  EXPECT_EQ(end["timeNs"], 17'000'000'000LL);

  std::string sound = file("window.wav");
  EXPECT_GT(sound.size(), 17u * 49'716 * 4);
  EXPECT_TRUE(sound == file("replay.wav"));

  for (const char* shot : {"a.png", "b.png", "c.png"}) {
    host::RgbaImage shown = LoadPng(folder.Path() / (std::string("window") + shot));
    ASSERT_EQ(shown.width, 1280) << shot;  // the default window on a 1280 x 1024 screen
    EXPECT_GE(ShareShownAlike(shown, LoadPng(folder.Path() / (std::string("replay") + shot))), 0.999) << shot;
  }
  // The comparison tells neighbouring frames apart.
  EXPECT_LT(ShareShownAlike(LoadPng(folder.Path() / "windowa.png"), LoadPng(folder.Path() / "next.png")), 0.995);
}

}  // namespace
