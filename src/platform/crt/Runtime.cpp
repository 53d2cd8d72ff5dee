#include "Runtime.h"

#include <cstdio>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "Console.h"
#include "Files.h"
#include "pc/Services.h"

namespace crt {

namespace {

struct HeapState {
  std::size_t size = DefaultHeapSize;
  std::size_t used = 0;
};

HeapState Heap;

// Every block handed out stays the heap's until it is released: a program that ends with a
// runtime error leaves its blocks here, held as DOS held a program's memory, never lost.
std::map<void*, std::unique_ptr<std::uint8_t[]>> Blocks;

// A small permuted congruential generator: 64-bit state, 32-bit output.
struct RandomGenerator {
  std::uint64_t state = 0;
  std::uint32_t Next() {
    std::uint64_t old = state;
    state = old * 6364136223846793005ULL + 1442695040888963407ULL;
    auto shifted = static_cast<std::uint32_t>(((old >> 18) ^ old) >> 27);
    auto rotation = static_cast<std::uint32_t>(old >> 59);
    return (shifted >> rotation) | (shifted << ((32 - rotation) & 31));
  }
};

RandomGenerator Generator;

// "intro/music/Song.cpp:42" rather than the build machine's full path.
std::string PlaceOf(const SourceLocation& place) {
  std::string_view file = place.file_name();
  std::size_t source = file.rfind("/src/");
  if (source != std::string_view::npos) file.remove_prefix(source + 5);
  return std::string(file) + ":" + std::to_string(place.line());
}

}  // namespace

void StartRuntime() {
  Heap = HeapState{};
  Generator = RandomGenerator{};
  IOResult();
}

void RunError(int code, SourceLocation place) {
  std::string message = "Runtime error " + std::to_string(code) + " at " + PlaceOf(place) + ".";
  std::fprintf(stderr, "%s\n", message.c_str());
  SetCheckBreak(false);
  if (WhereX() != 1) WriteLn();
  Write(std::string_view(message));
  WriteLn();
  pc::Terminate(code);
}

void SetHeapSize(std::size_t bytes) { Heap.size = bytes; }

std::size_t MemAvail() { return Heap.size - Heap.used; }

void* GetMem(std::size_t size, SourceLocation place) {
  if (size > MemAvail()) RunError(HeapOverflowError, place);
  std::unique_ptr<std::uint8_t[]> block(new (std::nothrow) std::uint8_t[size == 0 ? 1 : size]);
  if (block == nullptr) RunError(HeapOverflowError, place);
  Heap.used += size;
  void* address = block.get();
  Blocks.emplace(address, std::move(block));
  return address;
}

void FreeMem(void* block, std::size_t size) {
  // Releasing zero bytes does nothing, so a record that never got a block frees nothing.
  if (size == 0 || block == nullptr) return;
  Blocks.erase(block);
  Heap.used -= size;
}

void Randomize() {
  pc::TimeOfDay time = pc::GetTime();
  // The DOS clock as it comes back in CX and DX: hours, minutes, seconds, hundredths.
  auto seed = static_cast<std::uint32_t>(time.hours << 24 | time.minutes << 16 | time.seconds << 8 | time.hundredths);
  SetRandSeed(seed);
}

void SetRandSeed(std::uint64_t seed) {
  Generator.state = 0;
  Generator.Next();
  Generator.state += seed;
  Generator.Next();
}

std::uint32_t Random(std::uint32_t range) {
  if (range == 0) return 0;
  // Multiply-and-shift with rejection of the few values that would favour low results.
  std::uint64_t product = static_cast<std::uint64_t>(Generator.Next()) * range;
  auto low = static_cast<std::uint32_t>(product);
  if (low < range) {
    std::uint32_t threshold = (0u - range) % range;
    while (low < threshold) {
      product = static_cast<std::uint64_t>(Generator.Next()) * range;
      low = static_cast<std::uint32_t>(product);
    }
  }
  return static_cast<std::uint32_t>(product >> 32);
}

}  // namespace crt
