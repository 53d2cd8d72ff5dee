#pragma once
#include <cstdint>
#include <string_view>

// The runtime's text console: one cursor, one current text attribute, the whole screen as its
// window. Coordinates are 1-based (columns 1..80, rows 1..25).
namespace crt {

// Console start-up: keeps a text mode as it is, switches any other mode to 80 x 25 colour text.
void StartConsole();

void GotoXY(int column, int row);  // a cell outside the screen is ignored
int WhereX();
int WhereY();
// 0..15 the sixteen colours; from 16 up the colour of the low four bits, blinking.
void TextColor(int colour);
std::uint8_t TextAttr();

void Write(char character);
void Write(std::string_view text);
void Write(long number);
void WriteLn();

bool KeyPressed();  // the key stays in the buffer
char ReadKey();     // an extended key comes as two reads, the first giving 0

// With direct video the console writes into the text screen's memory; without, through the
// BIOS. With the break check on, Ctrl-Break ends the program at the next console call.
void SetDirectVideo(bool enabled);
void SetCheckBreak(bool enabled);

}  // namespace crt
