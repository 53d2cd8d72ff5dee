#pragma once
#include <cstdint>
#include <string>

#include "pc/Machine.h"

namespace testing_support {

struct TextCell {
  std::uint8_t character;
  std::uint8_t attribute;
};

// A cell of the 80 x 25 text screen as it is in video memory now; column and row count from
// 1, as GotoXY counts them.
TextCell CellAt(const pc::Machine& machine, int column, int row);
// The characters of one row, all 80 of them.
std::string TextRow(const pc::Machine& machine, int row);

}  // namespace testing_support
