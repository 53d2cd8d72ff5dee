/*
 * Reads characters and attributes straight from emulated video memory, a row being put together
 * cell by cell.
 */
#include "support/TextScreen.h"

namespace testing_support {

TextCell CellAt(const pc::Machine& machine, int column, int row) {
  // Two bytes a cell: column 3 of row 2 is cell 82, at offset 164.
  const auto cell = static_cast<std::uint32_t>((row - 1) * pc::TextColumns + column - 1);
  const std::uint32_t at = pc::Vga::TextBase + cell * 2;
  return {machine.Video().Memory(at), machine.Video().Memory(at + 1)};
}

std::string TextRow(const pc::Machine& machine, int row) {
  std::string text;
  for (int column = 1; column <= pc::TextColumns; ++column) {
    text += static_cast<char>(CellAt(machine, column, row).character);
  }
  return text;
}

}  // namespace testing_support
