#include "Services.h"

#include <algorithm>
#include <cstring>

#include "CurrentMachine.h"
#include "Machine.h"

namespace pc {

namespace {
// Where a segment's bytes live in the card's memory, or nullptr when it is not video memory.
std::uint8_t* VideoBytes(Machine& machine, std::uint16_t segment, std::uint16_t offset) {
  if (segment == GraphicsSegment) return machine.Video().MemoryAt(Vga::GraphicsBase + offset);
  if (segment == TextSegment && offset < 0x8000) return machine.Video().MemoryAt(Vga::TextBase + offset);
  return nullptr;
}

// How many bytes of a move starting at `offset` stay inside the segment's memory.
std::size_t VideoRoom(std::uint16_t segment, std::uint16_t offset) {
  return (segment == GraphicsSegment ? 0x10000u : 0x8000u) - offset;
}

std::int64_t BlockTransfers(std::size_t bytes) { return static_cast<std::int64_t>((bytes + 3) / 4); }

// Copies a run of bytes; one shorter than 32 in whole words, none overlapping, largest first.
// Compiled to wasm, a copy of a variable length is a call into the engine, which costs more than
// a short run itself.
void CopyRun(std::uint8_t* to, const std::uint8_t* from, std::size_t count) {
  if (count >= 32) {
    std::memmove(to, from, count);
    return;
  }
  std::size_t done = 0;
  auto copy = [&](auto word) {
    std::memcpy(&word, from + done, sizeof word);
    std::memcpy(to + done, &word, sizeof word);
    done += sizeof word;
  };
  if ((count & 16) != 0) {
    copy(std::uint64_t{});
    copy(std::uint64_t{});
  }
  if ((count & 8) != 0) copy(std::uint64_t{});
  if ((count & 4) != 0) copy(std::uint32_t{});
  if ((count & 2) != 0) copy(std::uint16_t{});
  if ((count & 1) != 0) copy(std::uint8_t{});
}
}  // namespace

std::uint8_t InPort(std::uint16_t port) { return CurrentMachine().InPort(port); }
void OutPort(std::uint16_t port, std::uint8_t value) { CurrentMachine().OutPort(port, value); }
void Intr(std::uint8_t number, Registers& registers) { CurrentMachine().Interrupt(number, registers); }

std::uint8_t PeekByte(std::uint16_t segment, std::uint16_t offset) {
  Machine& machine = CurrentMachine();
  if (segment == BiosDataArea::Segment) return machine.BiosData().Byte(offset);
  const std::uint8_t* bytes = VideoBytes(machine, segment, offset);
  if (bytes == nullptr) return 0xFF;
  std::uint8_t value = *bytes;
  machine.ChargeVideoTransfers(1);
  return value;
}

void PeekBytes(std::span<std::uint8_t> destination, std::uint16_t segment, std::uint16_t offset) {
  Machine& machine = CurrentMachine();
  const std::uint8_t* bytes = VideoBytes(machine, segment, offset);
  if (bytes == nullptr || destination.size() > VideoRoom(segment, offset)) {
    // Not video memory, or past its end: one read at a time.
    for (std::size_t i = 0; i < destination.size(); ++i) {
      destination[i] = PeekByte(segment, static_cast<std::uint16_t>(offset + i));
    }
    return;
  }
  // In runs that end where a single read would put the batch on the clock, so that every byte
  // is read between the same two steps of the clock as by single reads.
  for (std::size_t done = 0; done < destination.size();) {
    std::size_t run = std::min(destination.size() - done, static_cast<std::size_t>(machine.TransfersBeforeFlush()));
    CopyRun(destination.data() + done, bytes + done, run);
    machine.ChargeVideoTransfers(static_cast<std::int64_t>(run));
    done += run;
  }
}

void PokeByte(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) {
  Machine& machine = CurrentMachine();
  if (segment == BiosDataArea::Segment) {
    machine.BiosData().SetByte(offset, value);
    machine.BiosDataWritten();
    return;
  }
  std::uint8_t* bytes = VideoBytes(machine, segment, offset);
  if (bytes == nullptr) return;
  *bytes = value;
  machine.ChargeVideoTransfers(1);
}

std::uint16_t PeekWord(std::uint16_t segment, std::uint16_t offset) {
  if (segment == BiosDataArea::Segment) return CurrentMachine().BiosData().Word(offset);
  return static_cast<std::uint16_t>(PeekByte(segment, offset) |
                                    PeekByte(segment, static_cast<std::uint16_t>(offset + 1)) << 8);
}

void PokeWord(std::uint16_t segment, std::uint16_t offset, std::uint16_t value) {
  if (segment == BiosDataArea::Segment) {
    CurrentMachine().BiosData().SetWord(offset, value);
    CurrentMachine().BiosDataWritten();
    return;
  }
  PokeByte(segment, offset, static_cast<std::uint8_t>(value));
  PokeByte(segment, static_cast<std::uint16_t>(offset + 1), static_cast<std::uint8_t>(value >> 8));
}

void MoveToMemory(std::uint16_t segment, std::uint16_t offset, std::span<const std::uint8_t> source) {
  Machine& machine = CurrentMachine();
  std::uint8_t* bytes = VideoBytes(machine, segment, offset);
  if (bytes == nullptr) return;
  std::size_t count = std::min(source.size(), VideoRoom(segment, offset));
  std::memmove(bytes, source.data(), count);
  machine.ChargeVideoTransfers(BlockTransfers(count));
}

void MoveFromMemory(std::span<std::uint8_t> destination, std::uint16_t segment, std::uint16_t offset) {
  Machine& machine = CurrentMachine();
  std::uint8_t* bytes = VideoBytes(machine, segment, offset);
  if (bytes == nullptr) return;
  std::size_t count = std::min(destination.size(), VideoRoom(segment, offset));
  std::memmove(destination.data(), bytes, count);
  machine.ChargeVideoTransfers(BlockTransfers(count));
}

const InterruptRoutine* GetIntVec(std::uint8_t number) { return CurrentMachine().Vectors().Get(number); }
void SetIntVec(std::uint8_t number, const InterruptRoutine* routine) {
  CurrentMachine().Vectors().Set(number, routine);
}
TimeOfDay GetTime() { return CurrentMachine().TimeOfDayNow(); }
DosFiles& DosFileServices() { return CurrentMachine().Files(); }
void Terminate(int exitCode) { CurrentMachine().Exit(exitCode); }

}  // namespace pc
