#include "Credits.h"

#include <cstdint>

#include "MeltDown.h"
#include "Typewriter.h"
#include "VgaHelpers.h"
#include "bgi/Graph.h"
#include "crt/Console.h"
#include "music/Music.h"
#include "music/Song.h"
#include "pc/CursorShape.h"
#include "pc/Ports.h"
#include "pc/Services.h"
#include "pc/Vga.h"

namespace toolkit {

namespace {

constexpr int CreditsRow = 2;
// The shape the program leaves behind for DOS: lines 12 and 13 of the cell.
constexpr std::uint8_t EndCursorStart = 12;
constexpr std::uint8_t EndCursorEnd = 13;

void SetPresetRowScan(std::uint8_t value) {
  pc::OutPort(pc::port::CrtcIndex, pc::Vga::PresetRowScanRegister);
  pc::OutPort(pc::port::CrtcData, value);
}

// The handle as a field of ten cells from `column` on: the blanks at its ends wipe what the
// step before left beside it.
void SlideStep(int column) {
  crt::GotoXY(column, CreditsRow);
  crt::TextColor(15);
  crt::Write(" VORT");
  crt::TextColor(7);
  crt::Write('e');
  crt::TextColor(15);
  crt::Write("XON ");
  WaitMs(8);
  // The text screen bobs with the slide: a triangle wave of 32 columns, 0 to 15 scan lines.
  int phase = column % 32;
  SetPresetRowScan(static_cast<std::uint8_t>(phase <= 15 ? phase : 31 - phase));
}

void RevealHandle() {
  crt::TextColor(15);
  WriteCharPaced('V');
  WaitMs(1);
  WriteCharPaced('O');
  WriteCharPaced('R');
  WriteCharPaced('T');
  crt::TextColor(7);
  WriteCharPaced('e');
  crt::TextColor(15);
  WaitMs(1);
  WriteCharPaced('X');
  WriteCharPaced('O');
  crt::Write('N');
  WaitMs(500);
}

}  // namespace

void WriteCharPaced(char character) {
  crt::Write(character);
  WaitMs(300);
}

void ShowCredits() {
  MeltDown();
  music::FadeMusic();
  if (!crt::KeyPressed()) return;
  bgi::CloseGraph();
  ClearTextScreen();
  SetCursorShape(pc::cursor::OffBit, pc::cursor::OffBit);  // CX = 2020h: no cursor
  TypeText("CoDeD BY ", 1, CreditsRow, {.randomSpinColours = true, .spinner = true, .colour = 7, .delayMs = 20});
  RevealHandle();
  for (int column = 9; column <= 67; ++column) SlideStep(column);
  for (int column = 67; column >= 9; --column) SlideStep(column);
  SetPresetRowScan(0);
  crt::GotoXY(1, 10);
  WaitMs(2990);
  SetCursorShape(EndCursorStart, EndCursorEnd);
  music::StopMusic();
  music::FreeSong(music::Song);
  pc::Terminate(0);
}

}  // namespace toolkit
