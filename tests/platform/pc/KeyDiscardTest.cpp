// The machine tells the keys from outside that the program threw away unread from those it read.
#include <gtest/gtest.h>

#include <vector>

#include "crt/Console.h"
#include "crt/Runtime.h"
#include "pc/BiosDataArea.h"
#include "support/TestMachine.h"

namespace {

TEST(KeyDiscard, KeysThatTheProgramEmptiesTheBufferOfAreNamedByTheirInstants) {
  testing_support::TestMachine machine;
  std::vector<pc::Nanoseconds> discarded, keyInstants;
  machine->SetKeyDiscardObserver([&discarded](pc::Nanoseconds instant) { discarded.push_back(instant); });
  auto type = [&machine, &keyInstants](std::uint8_t scan, char ascii) {
    pc::InputEvent key;
    key.key = {scan, static_cast<std::uint8_t>(ascii)};
    keyInstants.push_back(machine->Now());
    machine->ApplyInput(key);
    machine->WaitFor(1'000'000);
  };
  using pc::BiosDataArea;
  machine.Run([&] {
    crt::StartRuntime();
    type(0x1E, 'a');
    type(0x30, 'b');
    type(0x2E, 'c');
    EXPECT_EQ(crt::ReadKey(), 'a');                                              // read: not thrown away
    pc::PokeByte(BiosDataArea::Segment, BiosDataArea::CursorPositionOffset, 5);  // no key moves
    EXPECT_TRUE(discarded.empty());
    // The head catches up with the tail, as a program empties the buffer.
    pc::PokeWord(BiosDataArea::Segment, BiosDataArea::KeyboardHeadOffset,
                 pc::PeekWord(BiosDataArea::Segment, BiosDataArea::KeyboardTailOffset));
    type(0x20, 'd');
    EXPECT_EQ(crt::ReadKey(), 'd');
  });
  EXPECT_EQ(discarded, (std::vector<pc::Nanoseconds>{keyInstants[1], keyInstants[2]}));
}

}  // namespace
