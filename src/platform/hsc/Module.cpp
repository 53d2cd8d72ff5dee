/*
 * Turns instrument numbers, order positions and pattern cells into byte offsets in the module
 * block, decoding on each call and keeping nothing. Callers check HoldsPattern before CellAt,
 * which itself tests no index.
 */
#include "Module.h"

namespace hsc {

Instrument Module::InstrumentAt(std::uint8_t number) const {
  // Numbers from 128 up wrap: 130 reads instrument 2, at byte 24.
  std::size_t at = (number % InstrumentCount) * InstrumentBytes;
  return Instrument{
      .carrierCharacter = ByteAt(at + instrument::CarrierCharacter),
      .modulatorCharacter = ByteAt(at + instrument::ModulatorCharacter),
      .carrierLevel = ChipKeyScaleOrder(ByteAt(at + instrument::CarrierLevel)),
      .modulatorLevel = ChipKeyScaleOrder(ByteAt(at + instrument::ModulatorLevel)),
      .carrierAttackDecay = ByteAt(at + instrument::CarrierAttackDecay),
      .modulatorAttackDecay = ByteAt(at + instrument::ModulatorAttackDecay),
      .carrierSustainRelease = ByteAt(at + instrument::CarrierSustainRelease),
      .modulatorSustainRelease = ByteAt(at + instrument::ModulatorSustainRelease),
      .connection = ByteAt(at + instrument::Connection),
      .carrierWave = ByteAt(at + instrument::CarrierWave),
      .modulatorWave = ByteAt(at + instrument::ModulatorWave),
      .fineTune = static_cast<std::uint8_t>(ByteAt(at + instrument::FineTune) >> instrument::FineTuneShift),
  };
}

std::uint8_t Module::OrderEntry(int position) const {
  std::size_t at = OrderOffset + static_cast<std::size_t>(position);
  // A negative position wraps the unsigned offset, so the range is tested before anything is read;
  // position 51 would already be pattern data.
  if (position < 0 || position >= OrderLength || at >= bytes.size()) return OrderEnd;
  return bytes[at];
}

bool Module::HoldsPattern(std::uint8_t pattern) const {
  // The last byte must fit too: pattern 0 needs a block of at least 2739 bytes.
  return pattern < MaxPatterns && PatternOffset + (pattern + 1u) * PatternBytes <= bytes.size();
}

Cell Module::CellAt(std::uint8_t pattern, int row, int channel) const {
  // Cells run row by row: row 2, channel 3 lies (2 * 9 + 3) * 2 = 42 bytes into its pattern.
  std::size_t at =
      PatternOffset + pattern * PatternBytes + static_cast<std::size_t>(row * ChannelCount + channel) * CellBytes;
  return Cell{ByteAt(at), ByteAt(at + 1)};
}

}  // namespace hsc
