#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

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
