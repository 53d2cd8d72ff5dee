/*
 * Takes a test machine through the driver's start, graphics and palette calls, then parses the
 * machine's description as JSON and checks its video, vector, keyboard and program entries.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <vector>

#include "driver/Graphics.h"
#include "driver/MainSequence.h"
#include "host/run/StateDump.h"
#include "support/TestMachine.h"

using testing_support::TestMachine;

TEST(StateDump, AfterTheGraphicsStartTheModeIs320x200AndEveryDacValueIsZero) {
  TestMachine machine;
  driver::StartUp();
  driver::StartGraphics();
  driver::ApplyScenePalette();
  const nlohmann::json state = nlohmann::json::parse(host::DescribeMachine(*machine, driver::DescribeProgramState));
  EXPECT_EQ(state.at("video").at("mode"), "graphics320x200");
  // 256 colours of three values each make the 768 entries, compared as one whole array.
  EXPECT_EQ(state.at("video").at("dac"), nlohmann::json(std::vector<int>(768, 0)));
  EXPECT_EQ(state.at("vector1C"), "bios");
  EXPECT_EQ(state.at("keyboard").at("keys"), nlohmann::json::array());
  // The program's own sections beside the machine's.
  for (const char* section : {"scene", "song", "hscPlayer"}) {
    EXPECT_TRUE(state.at("program").contains(section)) << section;
  }
}
