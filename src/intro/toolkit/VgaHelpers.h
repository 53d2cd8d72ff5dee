#pragma once
#include <cstdint>

// The lowest layer of the intro's toolkit: waits, the retrace, the DAC, the text screen and
// the cursor, each straight through the BIOS or the VGA's ports.
namespace toolkit {

void InitToolkit();
void WaitMs(std::uint16_t ms);
void WaitRetrace();
void SetDacColour(std::uint8_t index, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
void ClearTextScreen();
void SetCursorShape(std::uint8_t start, std::uint8_t end);

}  // namespace toolkit
