/*
 * Takes the program through start-up to its scene palette on a test machine, then searches the
 * state dump for the mode, the DAC and the program's sections.
 */
#include <gtest/gtest.h>

#include "driver/Graphics.h"
#include "driver/MainSequence.h"
#include "host/StateDump.h"
#include "support/TestMachine.h"

using testing_support::TestMachine;

TEST(StateDump, AfterTheGraphicsStartTheModeIs320x200AndEveryDacValueIsZero) {
  TestMachine machine;
  driver::StartUp();
  driver::StartGraphics();
  driver::ApplyScenePalette();
  std::string state = host::DescribeMachine(*machine, driver::DescribeProgramState);
  EXPECT_NE(state.find("\"mode\": \"graphics320x200\""), std::string::npos);
  // The string starts with one zero, so the loop adds the other 767.
  std::string zeros = "\"dac\": [0";
  for (int i = 1; i < 768; ++i) zeros += ", 0";
  EXPECT_NE(state.find(zeros + "]"), std::string::npos);
  // The program's own sections follow the machine's.
  for (const char* section : {"\"scene\"", "\"song\"", "\"hscPlayer\"", "\"vector1C\": \"bios\"", "\"keys\": []"}) {
    EXPECT_NE(state.find(section), std::string::npos) << section;
  }
}
