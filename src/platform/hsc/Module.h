#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

// An HSC-Tracker module read in place from a block of known size. Every read is bounded by the
// block: bytes past its end read as an end of the order list or as zeros, so no module, however
// short or strange, makes the player read outside it.
namespace hsc {

constexpr int ChannelCount = 9;
constexpr int InstrumentCount = 128;
constexpr std::size_t InstrumentBytes = 12;
constexpr std::size_t OrderOffset = InstrumentCount * InstrumentBytes;
constexpr int OrderLength = 51;
constexpr std::size_t PatternOffset = OrderOffset + OrderLength;
constexpr int RowsPerPattern = 64;
constexpr std::size_t CellBytes = 2;
constexpr std::size_t PatternBytes = RowsPerPattern * ChannelCount * CellBytes;
constexpr int MaxPatterns = 50;
static_assert(OrderOffset == 1536 && PatternOffset == 1587 && PatternBytes == 1152, "the HSC-Tracker layout");
// Positions the song moves through on its own; position 50 wraps to 0.
constexpr int PlayedPositions = 50;

constexpr std::uint8_t OrderEnd = 0xFF;
constexpr std::uint8_t FirstJump = 0x80;
constexpr std::uint8_t LastJump = 0xB1;
static_assert(LastJump - FirstJump == PlayedPositions - 1, "a jump reaches every played position");

// A cell's note byte: 0 none, 1..0x7E a key (12 per octave, from 1 for C in block 0), the pause,
// or the instrument-change bit with the instrument in the effect byte.
constexpr std::uint8_t PauseNote = 0x7F;
constexpr std::uint8_t InstrumentChange = 0x80;

// Where each of an instrument's twelve bytes lies.
namespace instrument {
constexpr std::size_t CarrierCharacter = 0;
constexpr std::size_t ModulatorCharacter = 1;
constexpr std::size_t CarrierLevel = 2;
constexpr std::size_t ModulatorLevel = 3;
constexpr std::size_t CarrierAttackDecay = 4;
constexpr std::size_t ModulatorAttackDecay = 5;
constexpr std::size_t CarrierSustainRelease = 6;
constexpr std::size_t ModulatorSustainRelease = 7;
constexpr std::size_t Connection = 8;
constexpr std::size_t CarrierWave = 9;
constexpr std::size_t ModulatorWave = 10;
constexpr std::size_t FineTune = 11;  // in the high four bits
constexpr int FineTuneShift = 4;
static_assert(FineTune + 1 == InstrumentBytes);
}  // namespace instrument

// The twelve semitones from C, as OPL2 F-numbers.
constexpr std::uint16_t NoteFrequencies[12] = {363, 385, 408, 432, 458, 485, 514, 544, 577, 611, 647, 686};

// One instrument's twelve bytes, in the order they are stored, key-scale bits already put into
// the chip's bit order.
struct Instrument {
  std::uint8_t carrierCharacter;    // opl::Character + carrier
  std::uint8_t modulatorCharacter;  // opl::Character + modulator
  std::uint8_t carrierLevel;        // opl::Level + carrier: key-scale bits and total level
  std::uint8_t modulatorLevel;      // opl::Level + modulator
  std::uint8_t carrierAttackDecay;
  std::uint8_t modulatorAttackDecay;
  std::uint8_t carrierSustainRelease;
  std::uint8_t modulatorSustainRelease;
  std::uint8_t connection;  // opl::Connection + channel: feedback and connection
  std::uint8_t carrierWave;
  std::uint8_t modulatorWave;
  std::uint8_t fineTune;  // 0..15, added to every F-number
};

struct Cell {
  std::uint8_t note;
  std::uint8_t effect;
};

// The module stores the key-scale field with its two bits swapped where bit 6 is set. The swap
// is its own inverse, so it also turns the chip's order into the module's.
constexpr std::uint8_t ChipKeyScaleOrder(std::uint8_t stored) {
  return static_cast<std::uint8_t>(stored ^ ((stored & 0x40) << 1));
}

class Module {
 public:
  Module() = default;
  explicit Module(std::span<const std::uint8_t> block) : bytes(block) {}

  Instrument InstrumentAt(std::uint8_t number) const;
  // The order entry at a position; past the block, an end mark.
  std::uint8_t OrderEntry(int position) const;
  // True when the block holds the whole pattern.
  bool HoldsPattern(std::uint8_t pattern) const;
  // A cell of a pattern the block holds.
  Cell CellAt(std::uint8_t pattern, int row, int channel) const;

 private:
  std::uint8_t ByteAt(std::size_t offset) const { return offset < bytes.size() ? bytes[offset] : 0; }

  std::span<const std::uint8_t> bytes;
};

}  // namespace hsc
