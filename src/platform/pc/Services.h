#pragma once
#include <cstdint>
#include <span>

#include "BiosDataArea.h"
#include "Registers.h"
#include "Time.h"

// What a DOS program reaches of its PC: ports, software interrupts, memory by segment and
// offset, and the DOS calls. Each forwards to the current machine (CurrentMachine.h).
namespace pc {

class DosFiles;
struct InterruptRoutine;

std::uint8_t InPort(std::uint16_t port);
void OutPort(std::uint16_t port, std::uint8_t value);
void Intr(std::uint8_t number, Registers& registers);

constexpr std::uint16_t GraphicsSegment = 0xA000;  // the 320 x 200 frame buffer
constexpr std::uint16_t TextSegment = 0xB800;      // the colour text screen

// Real-mode memory that the machine has: the BIOS data area (segment 0040h) and video memory
// (segments A000h and B800h). Video memory sits on the slow bus: single accesses cost one
// transfer each, block moves one transfer per four bytes.
std::uint8_t PeekByte(std::uint16_t segment, std::uint16_t offset);
// Single reads from `offset` on, one a byte of `destination`: what as many PeekByte calls give,
// at their cost and on the same steps of the clock.
void PeekBytes(std::span<std::uint8_t> destination, std::uint16_t segment, std::uint16_t offset);
void PokeByte(std::uint16_t segment, std::uint16_t offset, std::uint8_t value);
std::uint16_t PeekWord(std::uint16_t segment, std::uint16_t offset);
void PokeWord(std::uint16_t segment, std::uint16_t offset, std::uint16_t value);
void MoveToMemory(std::uint16_t segment, std::uint16_t offset, std::span<const std::uint8_t> source);
void MoveFromMemory(std::span<std::uint8_t> destination, std::uint16_t segment, std::uint16_t offset);

// INT 21h functions 35h, 25h (the vector table), 2Ch (time of day) and 4Ch (end the program).
const InterruptRoutine* GetIntVec(std::uint8_t number);
void SetIntVec(std::uint8_t number, const InterruptRoutine* routine);
TimeOfDay GetTime();
// INT 21h's file functions (create, open, read, write, seek, close, delete), the calls under
// the runtime's file library.
DosFiles& DosFileServices();
[[noreturn]] void Terminate(int exitCode);

}  // namespace pc
