#pragma once
#include <cstddef>
#include <cstdint>

#include "SourceLocation.h"

// The language runtime: its start-up, fatal errors, the heap and the one random generator.
namespace crt {

// Start-up before the program's own code: heap ready, I/O error cleared, break flag down.
void StartRuntime();

// Ends the program with "Runtime error N at PLACE." on standard error and on the screen, and
// exit code N. PLACE is the source file and line of the call that failed.
[[noreturn]] void RunError(int code, SourceLocation place = SourceLocation::current());

constexpr int HeapOverflowError = 203;
// Conventional memory left for the heap once DOS and the program are loaded.
constexpr std::size_t DefaultHeapSize = 400 * 1024;
void SetHeapSize(std::size_t bytes);
std::size_t MemAvail();
void* GetMem(std::size_t size, SourceLocation place = SourceLocation::current());
void FreeMem(void* block, std::size_t size);

void Randomize();  // seeds from the DOS time of day
void SetRandSeed(std::uint64_t seed);
// Uniform over 0..range-1; 0 for a range of 0.
std::uint32_t Random(std::uint32_t range);

}  // namespace crt
