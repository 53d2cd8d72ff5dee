// A scripted key that the program throws away unread is named at that moment, in both front ends.
#include <gtest/gtest.h>

#include <cstdlib>

#include "crt/Console.h"
#include "crt/Runtime.h"
#include "host/headless/Headless.h"
#include "host/window/Window.h"
#include "pc/BiosDataArea.h"
#include "pc/Services.h"
#include "support/GoodOptions.h"
#include "support/XvfbServer.h"
#include "toolkit/VgaHelpers.h"

namespace {

// Reads the key typed at 0.1 s, empties the buffer at 0.3 s past the one of 0.2 s, then reads
// the key of 0.4 s.
void ProgramThatEmptiesTheBuffer() {
  crt::StartRuntime();
  toolkit::WaitMs(150);
  crt::ReadKey();
  toolkit::WaitMs(150);
  using pc::BiosDataArea;
  pc::PokeWord(BiosDataArea::Segment, BiosDataArea::KeyboardHeadOffset,
               pc::PeekWord(BiosDataArea::Segment, BiosDataArea::KeyboardTailOffset));
  crt::ReadKey();
}

TEST(ThrownAwayKey, IsNamedOnStandardErrorInBothFrontEnds) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  testing_support::XvfbServer xvfb;
  for (bool headless : {true, false}) {
    SCOPED_TRACE(headless ? "headless" : "window");
    host::HostOptions options =
        testing_support::GoodOptions({"--at", "0.1:key=a", "--at", "0.2:key=b", "--at", "0.4:key=c"});
    testing::internal::CaptureStderr();
    EXPECT_EQ(headless ? host::RunHeadless(options, ProgramThatEmptiesTheBuffer, {})
                       : host::RunWindow(options, ProgramThatEmptiesTheBuffer, {}),
              0);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("nightferry: the key at 0.200 s was thrown away by the program\n"), std::string::npos) << said;
    EXPECT_EQ(said.find("thrown away"), said.rfind("thrown away")) << "the keys read are not named: " << said;
  }
  unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
