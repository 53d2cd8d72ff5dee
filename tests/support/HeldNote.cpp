/*
 * Builds the list of register writes for one sustained note, plain or wavering, and leaves playing
 * them to the caller.
 */
#include "support/HeldNote.h"

namespace testing_support {

std::vector<OplRegisterWrite> HeldNote(Wavering wavering) {
  const bool deep = wavering == Wavering::Deep;
  // Both operators' tremolo and vibrato bits, and the rhythm register's deeper depths for them.
  const std::uint8_t waver = deep ? 0xC0 : 0x00;
  std::vector<OplRegisterWrite> writes;
  if (deep) writes.push_back({0xBD, 0xC0});
  // 0xB0 comes last because its 0x20 bit keys the note on, and by then the operators and the low
  // pitch byte are set. With Deep the first two values become 0xC1.
  writes.insert(writes.end(), {{0x20, static_cast<std::uint8_t>(0x01 | waver)},
                               {0x23, static_cast<std::uint8_t>(0x01 | waver)},
                               {0x40, 0x10},
                               {0x43, 0x00},
                               {0x60, 0xF0},
                               {0x63, 0xF0},
                               {0x80, 0x77},
                               {0x83, 0x77},
                               {0xA0, 0x98},
                               {0xB0, 0x31}});
  return writes;
}

}  // namespace testing_support
