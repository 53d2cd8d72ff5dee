// Headless runs of the scene alone with scripted mouse motion: the lens follows the pointer
// while it moves and bounces on by itself from where it was once the pointer rests.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "driver/Graphics.h"
#include "driver/MainSequence.h"
#include "host/headless/Headless.h"
#include "scene/FrameLoop.h"
#include "scene/SceneMemory.h"
#include "support/StateJson.h"
#include "support/TestMachine.h"

using testing_support::TempFolder;

namespace {

// The machine as the intro sets it up for the scene, then the scene.
void SceneProgram() {
  driver::StartUp();
  driver::EnterSceneMode();
  driver::ApplyScenePalette();
  scene::RunScene();
}

struct Dump {
  int lensX, lensY, lastMouseX, lastMouseY, mouseIdle, pointerX, pointerY, frames;
};

Dump ReadDump(const std::filesystem::path& path) {
  const nlohmann::json state = testing_support::ReadState(path);
  const nlohmann::json& scene = state.at("program").at("scene");
  const nlohmann::json& mouse = state.at("mouse");
  const auto number = [](const nlohmann::json& object, const char* name) { return object.at(name).get<int>(); };
  return {number(scene, "lensX"),      number(scene, "lensY"),          number(scene, "lastMouseX"),
          number(scene, "lastMouseY"), number(scene, "mouseIdle"),      number(mouse, "x"),
          number(mouse, "y"),          number(scene, "framesPresented")};
}

}  // namespace

TEST(SceneHeadless, TheLensFollowsAMovingPointerAndBouncesOnFromWhereItWasAfterItStops) {
  TempFolder folder;
  auto at = [&folder](const std::string& time, const std::string& action) {
    return std::vector<std::string>{"--at", time + ":" + action};
  };
  std::vector<std::string> arguments = {"--headless", "--time-of-day", "12:00:00.00", "--until", "8"};
  auto add = [&arguments](const std::vector<std::string>& more) {
    arguments.insert(arguments.end(), more.begin(), more.end());
  };
  auto state = [&folder](const std::string& name) { return "state=" + (folder.Path() / (name + ".json")).string(); };
  // A pointer moved every 10 ms, so that every frame from 5.0 s to 5.5 s sees it move.
  add(at("4.99", state("resting")));
  for (int step = 0; step <= 50; ++step) add(at(std::to_string(5.0 + step * 0.01), "mouse=4,1"));
  add(at("5.305", state("moving")));
  add(at("6.5", state("stopped")));
  add(at("7.0", state("later")));
  host::ParsedOptions parsed = host::ParseOptions(arguments);
  ASSERT_EQ(parsed.error, "");
  testing::internal::CaptureStderr();
  EXPECT_EQ(host::RunHeadless(parsed.options, SceneProgram, driver::DescribeProgramState), 124);
  testing::internal::GetCapturedStderr();

  const Dump resting = ReadDump(folder.Path() / "resting.json");
  const Dump moving = ReadDump(folder.Path() / "moving.json");
  const Dump stopped = ReadDump(folder.Path() / "stopped.json");
  const Dump later = ReadDump(folder.Path() / "later.json");

  // At rest before the motion: the pointer still where the driver started it, the lens
  // bounced away from where the first frame put it (pointer column 160).
  EXPECT_EQ(resting.mouseIdle, 1);
  EXPECT_EQ(resting.pointerX, 320);
  EXPECT_EQ(resting.lastMouseX, 160);
  EXPECT_EQ(resting.lastMouseY, 100);
  ASSERT_GT(std::abs(resting.lensX - 160), 40);
  // Moving: the last frame took the pointer's position, at most one motion behind it; the lens
  // sits one bounce step from that position, clamped to its range. The pointer went on from
  // the lens, where the first motion after the rest put it: about 30 motions of 4 units from
  // twice the resting lens column, not from 320.
  EXPECT_EQ(moving.mouseIdle, 0);
  EXPECT_LE(std::abs(moving.lastMouseX - moving.pointerX / 2), 2);
  EXPECT_LE(std::abs(moving.lastMouseY - moving.pointerY), 1);
  EXPECT_LE(std::abs(moving.lensX - std::clamp(moving.lastMouseX, 5, 245)), 2);
  EXPECT_LE(std::abs(moving.lensY - std::clamp(moving.lastMouseY, 5, 135)), 2);
  EXPECT_LE(std::abs(moving.pointerX - (2 * resting.lensX + 4 * 30)), 24);
  // Stopped: the pointer stays, the last seen position is the pointer's, the lens bounces on.
  EXPECT_EQ(stopped.mouseIdle, 1);
  EXPECT_EQ(stopped.lastMouseX, stopped.pointerX / 2);
  EXPECT_EQ(stopped.lastMouseY, stopped.pointerY);
  EXPECT_EQ(later.pointerX, stopped.pointerX);
  EXPECT_EQ(later.lastMouseX, stopped.lastMouseX);
  EXPECT_NE(std::make_pair(later.lensX, later.lensY), std::make_pair(stopped.lensX, stopped.lensY));
  // One frame per refresh between the two resting dumps: 0.5 s at 70.086 Hz.
  EXPECT_NEAR(later.frames - stopped.frames, 35, 1);
}
