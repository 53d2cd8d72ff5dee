#pragma once
#include <cstdint>
#include <span>
#include <string_view>

// The graphics kernel the intro links, in the manner of the classic BGI: a table of device
// drivers (six built-in entries, then the ones a program installs), driver and stroked-font
// images registered from memory, graphics modes entered and left through the BIOS, and
// stroked text drawn into the 256-colour frame buffer at segment A000h.
namespace bgi {

// Results, numbered as BGI numbers them.
constexpr int grOk = 0;
constexpr int grNoInitGraph = -1;
constexpr int grNotDetected = -2;
constexpr int grFileNotFound = -3;
constexpr int grInvalidDriver = -4;
constexpr int grFontNotFound = -8;
constexpr int grInvalidMode = -10;
constexpr int grError = -11;
constexpr int grInvalidFont = -13;
constexpr int grInvalidFontNum = -14;
constexpr int grInvalidVersion = -18;

// InitGraph's driver number that asks for autodetection.
constexpr int Detect = 0;

constexpr int DefaultFont = 0;
constexpr int TriplexFont = 1;
constexpr int HorizontalDirection = 0;
constexpr int VerticalDirection = 1;  // a quarter turn counter-clockwise: text reads upwards

// A detect callback answers the mode to use when its hardware is present, or a negative number.
using DetectRoutine = std::int16_t (*)();

// Start-up of the kernel: fills the driver and font tables with the built-in entries, nothing
// registered, no graphics mode entered.
void StartGraphKernel();

// Appends a driver entry and returns its driver number for InitGraph (its table slot + 1); a
// name already in the table keeps its entry and number and takes the new callback.
int InstallUserDriver(std::string_view name, DetectRoutine detect);
// Binds a driver image to the table entry of the name stored in the image; returns that slot.
std::int16_t RegisterBgiDriver(std::span<const std::uint8_t> image);
// Binds a stroked font image to the font number of its name (Triplex: 1) and returns the number.
std::int16_t RegisterBgiFont(std::span<const std::uint8_t> image);

// Enters the mode of a driver: `driver` Detect asks each entry's callback in table order and
// takes the first that answers 0 or more, with that answer as `mode`. On return `driver` holds
// the driver number used, or the error code on failure.
void InitGraph(int& driver, int& mode, std::string_view path);
// The result of the last operation that failed, or grOk; reading it resets it to grOk.
int GraphResult();
// Back to the text mode that was on before InitGraph.
void CloseGraph();

void SetTextStyle(int font, int direction, int charSize);  // charSize 1..10, 4 the design size
void SetColor(int colour);
// Draws with the default justification: the text starts at x (horizontal) or y (vertical),
// and the top of its character cell is at y (horizontal) or x (vertical).
void OutTextXY(int x, int y, std::string_view text);

}  // namespace bgi
