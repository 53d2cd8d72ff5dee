#include "Module.h"

namespace hsc {

Instrument Module::InstrumentAt(std::uint8_t number) const {
  std::size_t at = (number % InstrumentCount) * InstrumentBytes;
  return Instrument{
      .carrierCharacter = ByteAt(at + 0),
      .modulatorCharacter = ByteAt(at + 1),
      .carrierLevel = ChipKeyScaleOrder(ByteAt(at + 2)),
      .modulatorLevel = ChipKeyScaleOrder(ByteAt(at + 3)),
      .carrierAttackDecay = ByteAt(at + 4),
      .modulatorAttackDecay = ByteAt(at + 5),
      .carrierSustainRelease = ByteAt(at + 6),
      .modulatorSustainRelease = ByteAt(at + 7),
      .connection = ByteAt(at + 8),
      .carrierWave = ByteAt(at + 9),
      .modulatorWave = ByteAt(at + 10),
      .fineTune = static_cast<std::uint8_t>(ByteAt(at + 11) >> 4),
  };
}

std::uint8_t Module::OrderEntry(int position) const {
  std::size_t at = OrderOffset + static_cast<std::size_t>(position);
  if (position < 0 || position >= OrderLength || at >= bytes.size()) return OrderEnd;
  return bytes[at];
}

bool Module::HoldsPattern(std::uint8_t pattern) const {
  return pattern < MaxPatterns && PatternOffset + (pattern + 1u) * PatternBytes <= bytes.size();
}

Cell Module::CellAt(std::uint8_t pattern, int row, int channel) const {
  std::size_t at = PatternOffset + pattern * PatternBytes +
                   static_cast<std::size_t>(row * ChannelCount + channel) * CellBytes;
  return Cell{ByteAt(at), ByteAt(at + 1)};
}

}  // namespace hsc
