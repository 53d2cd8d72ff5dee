#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/XvfbServer.h"

// A test with a private X server of its own and SDL's dummy sound device, which takes the
// samples at the real pace, for as long as it runs.
template <typename Base = testing::Test>
class OnXvfb : public Base {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    xvfb = std::make_unique<testing_support::XvfbServer>();
  }
  void TearDown() override {
    xvfb.reset();
    unsetenv("SDL_AUDIODRIVER");
  }

  std::unique_ptr<testing_support::XvfbServer> xvfb;
};

// Sends a window keys (an xdotool command), gives it `settle` to take them and returns its
// title then: what the keys made of it.
inline std::string TitleAfterKeys(const std::string& window, const std::vector<std::string>& keys,
                                  std::chrono::milliseconds settle) {
  testing_support::XdoTool(keys);
  std::this_thread::sleep_for(settle);
  return testing_support::WindowTitle(window);
}
