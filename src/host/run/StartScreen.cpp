/*
 * Fills the first text row with a prompt unless a cursor position is given, then places the cursor
 * through INT 10h.
 */
#include "StartScreen.h"

#include <string_view>

namespace host {

namespace {
constexpr std::string_view DosPrompt = "C:\\>NIGHTFRY";

// Positions count from 1 here but from 0 in the BIOS call: column 1, row 2 becomes DL 0, DH 1.
void SetCursor(pc::Machine& machine, int column, int row) {
  pc::Registers registers;
  registers.ah = 0x02;
  registers.dl = static_cast<std::uint8_t>(column - 1);
  registers.dh = static_cast<std::uint8_t>(row - 1);
  machine.Interrupt(0x10, registers);
}
}  // namespace

void PrepareStartScreen(pc::Machine& machine, const std::optional<StartCursor>& cursor) {
  if (cursor) {
    SetCursor(machine, cursor->column, cursor->row);
    return;
  }
  for (std::size_t i = 0; i < DosPrompt.size(); ++i) {
    // Each cell is a character byte and an attribute byte, so the step is 2 and attributes stay
    // untouched.
    machine.Video().Memory(pc::Vga::TextBase + static_cast<std::uint32_t>(i * 2)) =
        static_cast<std::uint8_t>(DosPrompt[i]);
  }
  SetCursor(machine, 1, 2);
}

}  // namespace host
