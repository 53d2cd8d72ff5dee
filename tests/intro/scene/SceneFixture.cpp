/*
 * Puts the test machine into the scene's graphics mode and gives the scene tests short access to
 * screen pixels, picture pixels, the mouse and the keyboard.
 */
#include "intro/scene/SceneFixture.h"

#include <algorithm>

#include "crt/Runtime.h"
#include "driver/Graphics.h"
#include "driver/MainSequence.h"
#include "pc/Services.h"
#include "scene/Lens.h"
#include "scene/SceneMemory.h"
#include "support/Mode13h.h"

namespace scene_testing {

// The machine member is constructed before this body runs, so the driver calls already have it;
// the fixed seed makes random draws repeat from run to run.
SceneTest::SceneTest() {
  driver::StartUp();
  crt::SetRandSeed(20240601);
  driver::EnterSceneMode();
  driver::ApplyScenePalette();
}

std::uint8_t SceneTest::Screen(int x, int y) { return testing_support::PixelAt(pc::CurrentMachine(), x, y); }

void SceneTest::SetScreen(int x, int y, std::uint8_t value) {
  testing_support::PixelAt(pc::CurrentMachine(), x, y) = value;
}

void SceneTest::SetPicture(int x, int y, std::uint8_t value) {
  // Rows are 320 bytes apart: (5, 2) is index 645.
  scene::PicturePixels[static_cast<std::size_t>(y * 320 + x)] = value;
}

std::uint8_t SceneTest::Picture(int x, int y) { return scene::PicturePixels[static_cast<std::size_t>(y * 320 + x)]; }

void SceneTest::FillPicture(std::uint8_t value) {
  std::fill(scene::PicturePixels.begin(), scene::PicturePixels.end(), value);
}

// Storing the current readings as the last seen ones leaves no difference to count as movement.
void SceneTest::HoldMouseStill() {
  scene::LastMouseX = scene::ReadMouseX();
  scene::LastMouseY = scene::ReadMouseY();
}

void SceneTest::PressKey() {
  pc::InputEvent event;
  event.kind = pc::InputEvent::Kind::Key;
  event.key = {0x39, ' '};
  machine->PostInput(event);
}

}  // namespace scene_testing
