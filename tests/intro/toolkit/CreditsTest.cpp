/*
 * Runs toolkit::ShowCredits on an emulated machine that the driver has started and put into
 * graphics mode, then checks the text left on screen, the VGA registers and the emulated time
 * used. The fixture listens to port writes and keeps the history of the preset row scan register,
 * which makes the text bob. A key queued before the call decides the path: with one the credits
 * play to their end in text mode, without one the graphics mode stays.
 */
#include <gtest/gtest.h>

#include "bgi/Graph.h"
#include "crt/Console.h"
#include "crt/Runtime.h"
#include "driver/Graphics.h"
#include "driver/MainSequence.h"
#include "music/Song.h"
#include "pc/Ports.h"
#include "pc/Vga.h"
#include "support/TestMachine.h"
#include "toolkit/Credits.h"
#include "toolkit/VgaHelpers.h"

using testing_support::TestMachine;

namespace {

class Credits : public ::testing::Test {
 protected:
  Credits() {
    driver::StartUp();
    // Whatever StartGraphics prints is captured and dropped to keep it out of the test's own
    // output.
    testing::internal::CaptureStdout();
    driver::StartGraphics();
    testing::internal::GetCapturedStdout();
    // A data byte does not say which CRT controller register it is for, so the last index written
    // is remembered. Installed after the set-up, the observer records nothing from it.
    machine->SetPortWriteObserver([this](std::uint16_t port, std::uint8_t value) {
      if (port == pc::port::CrtcIndex) crtcIndex = value;
      if (port == pc::port::CrtcData && crtcIndex == pc::Vga::PresetRowScanRegister) presetRowScans.push_back(value);
    });
  }
  void PressSpace() {
    pc::InputEvent space;
    space.key = {0x39, ' '};
    machine->PostInput(space);
    machine->WaitFor(1'000'000);
  }
  TestMachine machine;
  std::uint8_t crtcIndex = 0;
  std::vector<std::uint8_t> presetRowScans;
};

}  // namespace

TEST_F(Credits, TypeRevealSlideAndBobThenEndWithTheKeyStillWaiting) {
  PressSpace();
  pc::Nanoseconds start = machine->Now();
  EXPECT_EQ(machine.Run(toolkit::ShowCredits), 0);
  EXPECT_EQ(machine->Video().Mode(), pc::VideoMode::Text80x25);
  // The slide back leaves the handle where the reveal put it, with the blank before it.
  EXPECT_EQ(machine.Row(2), "CoDeD BY VORTeXON" + std::string(63, ' '));
  // The handle starts in column 10, so column 14 is its lower-case e, the one letter left in
  // attribute 7.
  for (int column : {10, 11, 12, 13, 15, 16, 17}) EXPECT_EQ(machine.Cell(column, 2).attribute, 15) << column;
  EXPECT_EQ(machine.Cell(14, 2).attribute, 7);
  for (int column = 1; column <= 8; ++column) EXPECT_EQ(machine.Cell(column, 2).attribute, 7) << column;
  // One bob value per slide step, 59 each way, then the reset to 0.
  ASSERT_EQ(presetRowScans.size(), 119u);
  // Index k on the way out is position 9 + k, so 58 is position 67. The way back mirrors it: index
  // 117 - k matches index k.
  EXPECT_EQ(presetRowScans[0], 9);
  EXPECT_EQ(presetRowScans[6], 15);
  EXPECT_EQ(presetRowScans[22], 0);
  EXPECT_EQ(presetRowScans[58], 3);  // the turning point, position 67, drawn twice
  EXPECT_EQ(presetRowScans[59], 3);
  EXPECT_EQ(presetRowScans[117], 9);
  EXPECT_EQ(presetRowScans[118], 0);
  EXPECT_EQ(*std::max_element(presetRowScans.begin(), presetRowScans.end()), 15);
  EXPECT_EQ(machine->Video().Crtc(pc::Vga::PresetRowScanRegister), 0);
  EXPECT_EQ(crt::WhereX(), 1);
  EXPECT_EQ(crt::WhereY(), 10);
  EXPECT_EQ(machine->Video().Crtc(pc::Vga::CursorStartRegister), 12);
  EXPECT_EQ(machine->Video().Crtc(pc::Vga::CursorEndRegister), 13);
  EXPECT_EQ(crt::TextAttr() & 0x0F, 15);
  // The space is still in the BIOS buffer, scan code 0x39 above character 0x20: the credits look
  // for a key without taking it.
  EXPECT_EQ(pc::keyboard::Contents(machine->BiosData()), std::vector<std::uint16_t>{0x3920});
  // Melt 1.6 s, "CoDeD BY " 0.18 s, the reveal 2.6 s, the slide 118 x 8 ms, the pause 2.99 s.
  EXPECT_NEAR(static_cast<double>(machine->Now() - start) / 1e9, 1.6 + 0.18 + 2.602 + 0.944 + 2.99, 0.05);
}

TEST_F(Credits, WithoutAWaitingKeyOnlyTheMeltAndTheFadeHappen) {
  EXPECT_EQ(machine.Run(toolkit::ShowCredits), -1);
  EXPECT_EQ(machine->Video().Mode(), pc::VideoMode::Graphics320x200);
  EXPECT_TRUE(presetRowScans.empty());
}
