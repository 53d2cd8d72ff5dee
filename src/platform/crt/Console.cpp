/*
 * Runs a text console on BIOS interrupts 10h and 16h, or with characters stored straight into
 * screen memory. The cursor is kept by the BIOS and read afresh for each character, while the
 * attribute, the two switches and a half-read key are in State. Strings, numbers and line ends
 * pass through the single-character Write, which wraps and scrolls. That Write and the two key
 * functions look for Ctrl-Break before anything else.
 */
#include "Console.h"

#include <optional>
#include <string>

#include "pc/Frame.h"
#include "pc/Services.h"

namespace crt {

namespace {

struct ConsoleState {
  std::uint8_t textAttr = 0x07;
  bool directVideo = true;
  bool checkBreak = true;
  std::optional<char> pendingScan;  // the second read of an extended key
};

ConsoleState State;

// 0-based, as the BIOS counts.
struct Cell {
  int column, row;
};

Cell BiosCursor() {
  pc::Registers registers;
  registers.ah = 0x03;
  pc::Intr(0x10, registers);
  return {registers.dl, registers.dh};
}

void SetBiosCursor(Cell cell) {
  pc::Registers registers;
  registers.ah = 0x02;
  registers.dl = static_cast<std::uint8_t>(cell.column);
  registers.dh = static_cast<std::uint8_t>(cell.row);
  pc::Intr(0x10, registers);
}

void PutCell(Cell cell, char character) {
  if (State.directVideo) {
    // A cell is two bytes, character first, then attribute: at 80 columns, row 1, column 2 is cell
    // 82, offset 164.
    auto offset = static_cast<std::uint16_t>((cell.row * pc::TextColumns + cell.column) * 2);
    pc::PokeWord(pc::TextSegment, offset,
                 static_cast<std::uint16_t>(State.textAttr << 8 | static_cast<std::uint8_t>(character)));
    return;
  }
  pc::Registers registers;
  // Service 09h does not move the cursor, so Write advances it for both paths.
  registers.ah = 0x09;
  registers.al = static_cast<std::uint8_t>(character);
  registers.bl = State.textAttr;
  registers.cx = 1;
  pc::Intr(0x10, registers);
}

void ScrollUpOneLine() {
  pc::Registers registers;
  registers.ah = 0x06;
  registers.al = 1;
  registers.bh = State.textAttr;
  registers.dh = pc::TextRows - 1;
  registers.dl = pc::TextColumns - 1;
  pc::Intr(0x10, registers);
}

// With the break check on, a Ctrl-Break seen by the BIOS ends the program here.
void CheckForBreak() {
  if (!State.checkBreak) return;
  std::uint8_t flags = pc::PeekByte(pc::BiosDataArea::Segment, pc::BiosDataArea::BreakFlagOffset);
  if ((flags & pc::BiosDataArea::BreakPressed) == 0) return;
  // Uses up the request but keeps the other bits of the byte.
  pc::PokeByte(pc::BiosDataArea::Segment, pc::BiosDataArea::BreakFlagOffset,
               static_cast<std::uint8_t>(flags & ~pc::BiosDataArea::BreakPressed));
  State.checkBreak = false;  // the end's own output must not break again
  Write("^C");
  WriteLn();
  pc::Terminate(255);
}

}  // namespace

void StartConsole() {
  State = ConsoleState{};
  pc::Registers registers;
  registers.ah = 0x0F;
  pc::Intr(0x10, registers);
  // 7 is monochrome text; a graphics mode such as 13h fails both tests and gives way to mode 3.
  if (registers.al > 0x03 && registers.al != 0x07) {
    registers = pc::Registers{};
    registers.ax = 0x0003;
    pc::Intr(0x10, registers);
  }
  // Has to follow the mode switch, which clears the screen and so settles the attribute that is
  // read here.
  registers = pc::Registers{};
  registers.ah = 0x08;
  pc::Intr(0x10, registers);
  State.textAttr = registers.ah;  // the console goes on in the colour it finds at the cursor
}

void GotoXY(int column, int row) {
  if (column < 1 || column > pc::TextColumns || row < 1 || row > pc::TextRows) return;
  SetBiosCursor({column - 1, row - 1});
}

int WhereX() { return BiosCursor().column + 1; }
int WhereY() { return BiosCursor().row + 1; }

void TextColor(int colour) {
  std::uint8_t blink = colour >= 16 ? 0x80 : 0x00;
  // The background bits stay, and blinking depends on the new colour alone: attribute 1Fh with
  // colour 20 becomes 94h.
  State.textAttr = static_cast<std::uint8_t>((State.textAttr & 0x70) | (colour & 0x0F) | blink);
}

std::uint8_t TextAttr() { return State.textAttr; }

void Write(char character) {
  CheckForBreak();
  Cell cursor = BiosCursor();
  switch (character) {
    case '\a': return;
    case '\b':
      if (cursor.column > 0) --cursor.column;
      break;
    case '\r': cursor.column = 0; break;
    // The column stays, which is why WriteLn sends a carriage return as well.
    case '\n': ++cursor.row; break;
    default:
      PutCell(cursor, character);
      if (++cursor.column == pc::TextColumns) {
        cursor.column = 0;
        ++cursor.row;
      }
      break;
  }
  // A line feed or a wrap can take the cursor one row past the bottom, so filling the last cell of
  // the screen scrolls at once.
  if (cursor.row == pc::TextRows) {
    ScrollUpOneLine();
    cursor.row = pc::TextRows - 1;
  }
  SetBiosCursor(cursor);
}

void Write(std::string_view text) {
  for (char character : text) Write(character);
}

void Write(long number) { Write(std::string_view(std::to_string(number))); }

void WriteLn() {
  Write('\r');
  Write('\n');
}

bool KeyPressed() {
  CheckForBreak();
  // The rest of an extended key has already left the BIOS buffer, so the BIOS would not report it.
  if (State.pendingScan) return true;
  pc::Registers registers;
  registers.ah = 0x01;
  pc::Intr(0x16, registers);
  return !registers.zero;
}

char ReadKey() {
  CheckForBreak();
  if (State.pendingScan) {
    char scan = *State.pendingScan;
    State.pendingScan.reset();
    return scan;
  }
  pc::Registers registers;
  registers.ah = 0x00;
  pc::Intr(0x16, registers);
  // F1 comes as AL 0 and AH 3Bh: this call returns 0 and the next one 3Bh.
  if (registers.al == 0) State.pendingScan = static_cast<char>(registers.ah);
  return static_cast<char>(registers.al);
}

void SetDirectVideo(bool enabled) { State.directVideo = enabled; }
void SetCheckBreak(bool enabled) { State.checkBreak = enabled; }

}  // namespace crt
