// The graphics start-up: the registration numbers on the loading screen, the switch to
// 320 x 200 x 256, and loading the DAC from a palette table.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "bgi/Graph.h"
#include "crt/Console.h"
#include "driver/Graphics.h"
#include "pc/CurrentMachine.h"
#include "pc/Machine.h"
#include "pc/Ports.h"
#include "pc/Services.h"
#include "support/TextScreen.h"

namespace {

std::int16_t Absent() { return -1; }

class GraphicsTest : public testing::Test {
 protected:
  GraphicsTest() {
    bgi::StartGraphKernel();
    crt::StartConsole();
    // The mode set clears the screen, so the loading screen is read just before it.
    machine.SetModeChangeHook([this] { loadingRow = testing_support::TextRow(machine, 13); });
  }
  ~GraphicsTest() override { driver::ScenePalette.fill(0); }

  // The loading screen's dot row as StartGraphics finds it: two dots from column 15, row 13.
  void WriteDots() {
    crt::GotoXY(15, 13);
    crt::Write(std::string_view(".."));
  }

  static pc::DacTable Dac() { return pc::CurrentMachine().Video().Dac(); }

  pc::Machine machine{pc::MachineOptions{}};
  pc::CurrentMachineScope inUse{machine};
  std::string loadingRow;
};

TEST_F(GraphicsTest, RegistrationsShowSixAndOneBehindTheDotsThenTheModeIsOn) {
  WriteDots();
  driver::StartGraphics();
  EXPECT_EQ(loadingRow.substr(14, 5), "..61 ");
  EXPECT_EQ(machine.Video().Mode(), pc::VideoMode::Graphics320x200);
  // The Triplex font is there for the scene's text.
  bgi::SetTextStyle(bgi::TriplexFont, bgi::VerticalDirection, 1);
  EXPECT_EQ(bgi::GraphResult(), bgi::grOk);
}

// With the driver table already full, SVGA256 cannot be installed, so its image is refused;
// autodetection then finds nothing and the text screen stays.
TEST_F(GraphicsTest, RefusedRegistrationShowsMinusSignAndCode) {
  for (const char* name : {"ONE", "TWO", "THREE", "FOUR"}) ASSERT_GT(bgi::InstallUserDriver(name, Absent), 0);
  WriteDots();
  driver::StartGraphics();
  EXPECT_EQ(testing_support::TextRow(machine, 13).substr(14, 5), "..-41");
  EXPECT_EQ(machine.Video().Mode(), pc::VideoMode::Text80x25);
}

TEST_F(GraphicsTest, DetectSvgaModeAlwaysAnswersModeZero) {
  for (int call = 0; call < 3; ++call) EXPECT_EQ(driver::DetectSvgaMode(), 0);
}

TEST_F(GraphicsTest, ApplyPaletteLoadsEveryDacEntryFromItsThreeBytes) {
  pc::DacTable table{};
  for (std::size_t at = 0; at < table.size(); ++at) table[at] = static_cast<std::uint8_t>((at * 37 + at / 3) % 64);
  std::vector<std::pair<std::uint16_t, std::uint8_t>> writes;
  machine.SetPortWriteObserver([&writes](std::uint16_t port, std::uint8_t value) { writes.emplace_back(port, value); });
  driver::ApplyPalette(table);
  EXPECT_EQ(Dac(), table);
  // Four port writes an entry, in ascending order: the index, then red, green and blue.
  ASSERT_EQ(writes.size(), 1024u);
  for (std::size_t entry = 0; entry < 256; ++entry) {
    EXPECT_EQ(writes[entry * 4], std::make_pair(pc::port::DacWriteIndex, static_cast<std::uint8_t>(entry)));
    for (std::size_t component = 0; component < 3; ++component) {
      EXPECT_EQ(writes[entry * 4 + 1 + component], std::make_pair(pc::port::DacData, table[entry * 3 + component]));
    }
  }
}

TEST_F(GraphicsTest, ScenePaletteOfZerosTurnsEveryColourBlack) {
  driver::StartGraphics();
  ASSERT_NE(Dac(), (pc::DacTable{})) << "the mode set loads the default palette";
  driver::ApplyScenePalette();
  EXPECT_EQ(Dac(), (pc::DacTable{}));

  for (std::size_t at = 0; at < driver::ScenePalette.size(); ++at)
    driver::ScenePalette[at] = static_cast<std::uint8_t>(63 - at % 64);
  driver::ApplyScenePalette();
  EXPECT_EQ(Dac(), driver::ScenePalette);
}

}  // namespace
