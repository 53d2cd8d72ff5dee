/*
 * Serves text-screen requests by editing the machine's text memory directly, two bytes per cell,
 * and by programming the cursor registers. The dispatcher at the end picks a helper from AH and
 * hands results back in the same registers. The cursor position lives in the BIOS data area, which
 * the helpers read back, and each move is mirrored to the CRT controller. Character writes and
 * scrolls do nothing outside text mode, while cursor moves still take effect there.
 */
#include <algorithm>

#include "BiosServices.h"
#include "Machine.h"

namespace pc {

namespace {

struct CursorCell {
  int column, row;
};

CursorCell Cursor(const Machine& machine) {
  const BiosDataArea& data = machine.BiosData();
  return {data.Byte(BiosDataArea::CursorPositionOffset), data.Byte(BiosDataArea::CursorPositionOffset + 1)};
}

void SetCursor(Machine& machine, int column, int row) {
  machine.BiosData().SetByte(BiosDataArea::CursorPositionOffset, static_cast<std::uint8_t>(column));
  machine.BiosData().SetByte(BiosDataArea::CursorPositionOffset + 1, static_cast<std::uint8_t>(row));
  // The controller takes a linear cell number in two halves: row 24, column 79 gives 1999, or
  // 0x07CF, sent as 0x07 then 0xCF. Each index write must precede its data write.
  auto offset = static_cast<std::uint16_t>(row * TextColumns + column);
  Vga& vga = machine.Video();
  vga.WriteCrtcIndex(Vga::CursorHighRegister);
  vga.WriteCrtcData(static_cast<std::uint8_t>(offset >> 8));
  vga.WriteCrtcIndex(Vga::CursorLowRegister);
  vga.WriteCrtcData(static_cast<std::uint8_t>(offset));
}

bool InTextMode(const Machine& machine) { return machine.Video().Mode() == VideoMode::Text80x25; }

// Part 0 is the character and part 1 its attribute, so column 0, row 1, part 1 lies 161 bytes past
// the text base. The result is a reference, used for both reading and writing.
std::uint8_t& Cell(Machine& machine, int column, int row, int part) {
  return machine.Video().Memory(Vga::TextBase + static_cast<std::uint32_t>((row * TextColumns + column) * 2 + part));
}

// A null attribute leaves each cell's colours as they are. The cursor does not move; Teletype
// advances it itself.
void WriteCells(Machine& machine, std::uint8_t character, const std::uint8_t* attribute, int count) {
  if (!InTextMode(machine)) return;
  CursorCell cursor = Cursor(machine);
  int first = cursor.row * TextColumns + cursor.column;
  // Repeats run on across row ends but stop at the screen's last cell: from cell 1990, a count of
  // 20 writes only 10.
  int last = std::min(first + count, TextColumns * TextRows);
  for (int cell = first; cell < last; ++cell) {
    machine.Video().Memory(Vga::TextBase + static_cast<std::uint32_t>(cell * 2)) = character;
    if (attribute != nullptr)
      machine.Video().Memory(Vga::TextBase + static_cast<std::uint32_t>(cell * 2 + 1)) = *attribute;
  }
  machine.ChargeVideoTransfers(last - first);
}

// Moves the window's rows by `lines` (up when positive), blanking what is uncovered;
// zero lines blanks the whole window.
void ScrollWindow(Machine& machine, int lines, std::uint8_t attribute, int top, int left, int bottom, int right) {
  if (!InTextMode(machine)) return;
  bottom = std::min(bottom, TextRows - 1);
  right = std::min(right, TextColumns - 1);
  if (top > bottom || left > right) return;
  int height = bottom - top + 1;
  // A shift of the full height or more leaves no row to keep, so it becomes a blanking of the
  // whole window, whatever its direction.
  if (lines == 0 || std::abs(lines) >= height) lines = height;
  bool up = lines > 0;
  int distance = std::abs(lines);
  // Rows are filled starting from the edge they move towards, so each source row is read before it
  // is overwritten. Scrolling rows 0 to 24 up by one copies row 1 into row 0 first; row 24 would
  // need row 25, so it is blanked.
  for (int step = 0; step < height; ++step) {
    int row = up ? top + step : bottom - step;
    int source = up ? row + distance : row - distance;
    bool blank = up ? source > bottom : source < top;
    for (int column = left; column <= right; ++column) {
      Cell(machine, column, row, 0) = blank ? ' ' : Cell(machine, column, source, 0);
      Cell(machine, column, row, 1) = blank ? attribute : Cell(machine, column, source, 1);
    }
  }
  machine.ChargeVideoTransfers(static_cast<std::int64_t>(height) * (right - left + 1));
}

void Teletype(Machine& machine, std::uint8_t character) {
  CursorCell cursor = Cursor(machine);
  switch (character) {
    case 0x07: return;  // the bell rings on no speaker here
    case 0x08: cursor.column = std::max(cursor.column - 1, 0); break;
    case 0x0D: cursor.column = 0; break;
    case 0x0A: ++cursor.row; break;
    default:
      WriteCells(machine, character, nullptr, 1);
      ++cursor.column;
      break;
  }
  // A character written in column 79 wraps at once, to column 0 of the next row.
  if (cursor.column >= TextColumns) {
    cursor.column = 0;
    ++cursor.row;
  }
  if (cursor.row >= TextRows) {
    // The new bottom row takes the attribute of the cell the cursor stands on.
    std::uint8_t attribute = InTextMode(machine) ? Cell(machine, Cursor(machine).column, Cursor(machine).row, 1) : 0x07;
    ScrollWindow(machine, 1, attribute, 0, 0, TextRows - 1, TextColumns - 1);
    cursor.row = TextRows - 1;
  }
  // Stored last, because the scroll above takes its attribute from the old position.
  SetCursor(machine, cursor.column, cursor.row);
}

}  // namespace

void BiosVideoService(Machine& machine, Registers& registers) {
  switch (registers.ah) {
    case 0x00: {
      // Bit 7 is dropped before the mode is compared, so 0x93 selects the same mode as 0x13.
      // Unlisted modes change nothing.
      std::uint8_t mode = registers.al & 0x7F;
      if (mode == 0x13)
        machine.SetVideoMode(VideoMode::Graphics320x200);
      else if (mode <= 0x03 || mode == 0x07)
        machine.SetVideoMode(VideoMode::Text80x25);
      break;
    }
    case 0x01: {
      Vga& vga = machine.Video();
      vga.WriteCrtcIndex(Vga::CursorStartRegister);
      vga.WriteCrtcData(registers.ch);
      vga.WriteCrtcIndex(Vga::CursorEndRegister);
      vga.WriteCrtcData(registers.cl);
      // Function 03h reports the shape from this word, not from the controller.
      machine.BiosData().SetWord(BiosDataArea::CursorShapeOffset, registers.cx);
      break;
    }
    case 0x02: SetCursor(machine, registers.dl, registers.dh); break;
    case 0x03: {
      CursorCell cursor = Cursor(machine);
      registers.dl = static_cast<std::uint8_t>(cursor.column);
      registers.dh = static_cast<std::uint8_t>(cursor.row);
      registers.cx = machine.BiosData().Word(BiosDataArea::CursorShapeOffset);
      break;
    }
    case 0x06:
    case 0x07: {
      int lines = registers.al;
      // ScrollWindow takes direction from the sign, so 07h negates the count; zero still means
      // blank the window.
      if (registers.ah == 0x07 && lines != 0) lines = -lines;
      ScrollWindow(machine, lines, registers.bh, registers.ch, registers.cl, registers.dh, registers.dl);
      break;
    }
    case 0x08: {
      CursorCell cursor = Cursor(machine);
      registers.al = InTextMode(machine) ? Cell(machine, cursor.column, cursor.row, 0) : 0;
      registers.ah = InTextMode(machine) ? Cell(machine, cursor.column, cursor.row, 1) : 0;
      break;
    }
    case 0x09: WriteCells(machine, registers.al, &registers.bl, registers.cx); break;
    case 0x0A: WriteCells(machine, registers.al, nullptr, registers.cx); break;
    case 0x0E: Teletype(machine, registers.al); break;
    case 0x0F:
      registers.al = static_cast<std::uint8_t>(machine.Video().Mode());
      registers.ah = TextColumns;
      registers.bh = 0;
      break;
    default: break;
  }
}

}  // namespace pc
