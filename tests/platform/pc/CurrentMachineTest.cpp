/*
 * Checks that scope guards choose which machine the PC services act on, through nesting, an
 * exception and the lack of any machine.
 */
#include <gtest/gtest.h>

#include "pc/CurrentMachine.h"
#include "pc/Machine.h"
#include "pc/Ports.h"
#include "pc/Services.h"

namespace {

struct Thrown {};

TEST(CurrentMachine, EachGuardPutsBackTheMachineBeforeItHoweverItsScopeIsLeft) {
  pc::Machine outer{pc::MachineOptions{}};
  pc::CurrentMachineScope outerInUse(outer);
  pc::Machine inner{pc::MachineOptions{}};
  try {
    pc::CurrentMachineScope innerInUse(inner);
    EXPECT_EQ(&pc::CurrentMachine(), &inner);
    throw Thrown{};  // not a std::exception: nothing on the way may catch it
  } catch (const Thrown&) {
  }
  // The inner machine is still alive here, so only its guard's destructor can have switched back.
  EXPECT_EQ(&pc::CurrentMachine(), &outer);
}

TEST(CurrentMachineDeathTest, AServiceCalledWithNoMachineInUseEndsTheProcessWithOneLine) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  {
    pc::Machine machine{pc::MachineOptions{}};
    pc::CurrentMachineScope inUse(machine);
    EXPECT_EQ(pc::InPort(pc::port::InputStatus1) & 0x08, 0x08);  // in the retrace at power-on
  }
  // The guard's block has closed, so no machine is in use; ^ and $ allow no other output.
  EXPECT_DEATH(pc::InPort(pc::port::InputStatus1), "^nightferry: a PC service was called with no machine in use\n$");
  EXPECT_DEATH(pc::PokeByte(pc::GraphicsSegment, 0, 1), "no machine in use");
}

}  // namespace
