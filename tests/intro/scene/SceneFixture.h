#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "support/TestMachine.h"

namespace scene_testing {

// A fresh machine in the scene's graphics mode, as the intro enters it: runtime and console
// started, the graphics kernel up with the Triplex font, the picture's palette loaded, and
// every scene global as at program start.
class SceneTest : public testing::Test {
 public:
  SceneTest();

  static std::uint8_t Screen(int x, int y);
  static void SetScreen(int x, int y, std::uint8_t value);
  static void SetPicture(int x, int y, std::uint8_t value);
  static std::uint8_t Picture(int x, int y);
  // Every picture pixel `value`, palette untouched.
  static void FillPicture(std::uint8_t value);
  // Leaves the mouse where it is, so that the next frames count as rest.
  static void HoldMouseStill();
  void PressKey();

  testing_support::TestMachine machine;
};

}  // namespace scene_testing
