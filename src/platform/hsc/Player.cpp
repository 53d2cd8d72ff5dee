#include "Player.h"

#include "OplRegisters.h"

namespace hsc {

namespace {

constexpr int PauseKey = PauseNote - 1;
constexpr int HighestBlock = 7;
constexpr int FadeInRows = 31;
// In rhythm mode channels 6, 7 and 8 play the bass drum, the hi-hat and the cymbal.
constexpr int FirstDrumChannel = 6;
constexpr std::uint8_t DrumBits[3] = {opl::BassDrum, opl::HiHat, opl::Cymbal};

std::uint8_t Carrier(int channel) { return opl::ModulatorOffsets[channel] + opl::CarrierDistance; }
std::uint8_t Modulator(int channel) { return opl::ModulatorOffsets[channel]; }
std::uint8_t Low(int value) { return static_cast<std::uint8_t>(value); }

}  // namespace

void Player::Start(std::span<const std::uint8_t> block, ChipBus& chip) {
  module = Module(block);
  channels = {};
  position = 0;
  row = 0;
  speed = 2;
  ticksToRow = 1;
  fadeInRows = 0;
  rhythm = false;
  drums = 0;
  fadeStep = 0;
  progress = {};
  fadeRequested = false;

  chip.Reset();
  chip.Write(opl::Test, opl::WaveformSelectOn);
  chip.Write(opl::NoteSelect, opl::SpeechMode);  // as HSC players set it; no chip timer runs, so it changes no sound
  chip.Write(opl::Rhythm, drums);
  for (int channel = 0; channel < ChannelCount; ++channel) ChangeInstrument(chip, channel, Low(channel));
}

void Player::Tick(ChipBus& chip) {
  bool fadeMoved = fadeRequested && fadeStep < FadeSteps;
  if (fadeMoved) ++fadeStep;
  if (--ticksToRow <= 0) {
    PlayRow(chip);
    ticksToRow = speed;
  }
  // Rows write their levels already faded; held notes follow the fade through this rewrite.
  if (fadeMoved) {
    for (int channel = 0; channel < ChannelCount; ++channel) {
      WriteCarrierLevel(chip, channel);
      if (ModulatorIsHeard(channel)) WriteModulatorLevel(chip, channel);
    }
  }
}

// A pass ends where play comes back to the first row of the first position: through the end
// mark, a jump, or the wrap after position 49.
void Player::CountRow(std::optional<std::uint8_t> pattern) {
  if (pattern && position == 0 && row == 0 && progress.rowsInPass > 0) {
    ++progress.passes;
    progress.rowsInPass = 0;
  }
  ++progress.rowsInPass;
  if (!pattern) return;
  progress.position = position;
  progress.pattern = *pattern;
  progress.row = row;
}

void Player::PlayRow(ChipBus& chip) {
  if (fadeInRows > 0) --fadeInRows;
  std::optional<std::uint8_t> pattern = PatternToPlay();
  CountRow(pattern);
  if (!pattern) return;  // an order list with nothing playable: the song stands still
  RowEnd rowEnd;
  for (int channel = 0; channel < ChannelCount; ++channel) {
    PlayCell(chip, channel, module.CellAt(*pattern, row, channel), rowEnd);
  }
  MoveOn(rowEnd);
}

// Follows end marks and jumps from the current position to a pattern the module holds. Every
// hop lands on a position of the order list, so after that many hops the list has a loop
// without a pattern in it.
std::optional<std::uint8_t> Player::PatternToPlay() {
  for (int hop = 0; hop <= OrderLength; ++hop) {
    std::uint8_t entry = module.OrderEntry(position);
    if (entry < FirstJump && module.HoldsPattern(entry)) return entry;
    position = entry >= FirstJump && entry <= LastJump ? entry & 0x7F : 0;
    row = 0;
  }
  return std::nullopt;
}

void Player::MoveOn(const RowEnd& rowEnd) {
  if (rowEnd.jumpTo) {
    position = *rowEnd.jumpTo;
    row = 0;
  } else if (rowEnd.breakRow || row == RowsPerPattern - 1) {
    position = (position + 1) % PlayedPositions;
    row = 0;
  } else {
    ++row;
  }
}

void Player::PlayCell(ChipBus& chip, int channel, Cell cell, RowEnd& rowEnd) {
  if (cell.note & InstrumentChange) {
    ChangeInstrument(chip, channel, cell.effect & 0x7F);
    return;
  }
  bool newNote = cell.note != 0;
  if (newNote) channels[channel].slide = 0;
  RunEffect(chip, channel, cell.effect, newNote, rowEnd);
  if (fadeInRows > 0) {
    Channel& state = channels[channel];
    state.carrierLevel = Low(fadeInRows * 2);
    state.modulatorLevel = state.connection & opl::Additive
                               ? Low(fadeInRows * 2)
                               : module.InstrumentAt(state.instrument).modulatorLevel & opl::TotalLevelBits;
    WriteLevels(chip, channel);
  }
  if (newNote) PlayNote(chip, channel, cell.note - 1);
}

void Player::RunEffect(ChipBus& chip, int channel, std::uint8_t effect, bool newNote, RowEnd& rowEnd) {
  Channel& state = channels[channel];
  int x = effect & 0x0F;
  std::uint8_t level = Low(x * 4);
  switch (effect >> 4) {
    case 0x0:
      if (x == 0x1) rowEnd.breakRow = true;
      if (x == 0x3) fadeInRows = FadeInRows;
      if (x == 0x5) rhythm = true;
      if (x == 0x6) rhythm = false;
      break;
    case 0x1: Slide(chip, channel, x, newNote); break;
    case 0x2: Slide(chip, channel, -x, newNote); break;
    case 0x6:
      chip.Write(Low(opl::Connection + channel), Low((state.connection & opl::Additive) | x << opl::FeedbackShift));
      break;
    case 0xA:
      state.carrierLevel = level;
      WriteCarrierLevel(chip, channel);
      break;
    case 0xB:
      state.modulatorLevel = level;
      WriteModulatorLevel(chip, channel);
      break;
    case 0xC:
      state.carrierLevel = level;
      WriteCarrierLevel(chip, channel);
      if (state.connection & opl::Additive) {
        state.modulatorLevel = level;
        WriteModulatorLevel(chip, channel);
      }
      break;
    case 0xD: rowEnd.jumpTo = x; break;
    case 0xF: speed = x + 1; break;
    default: break;
  }
}

void Player::Slide(ChipBus& chip, int channel, int amount, bool newNote) {
  Channel& state = channels[channel];
  state.frequency = static_cast<std::uint16_t>(state.frequency + amount);
  state.slide = static_cast<std::int8_t>(state.slide + amount);
  if (!newNote) WriteFrequency(chip, channel);
}

void Player::PlayNote(ChipBus& chip, int channel, int key) {
  Channel& state = channels[channel];
  int block = key / 12;
  if (key == PauseKey || block > HighestBlock) {
    state.keyBlock &= ~opl::KeyOn;
    chip.Write(Low(opl::KeyBlock + channel), state.keyBlock);
    return;
  }
  bool drum = rhythm && channel >= FirstDrumChannel;
  state.frequency = static_cast<std::uint16_t>(NoteFrequencies[key % 12] +
                                               module.InstrumentAt(state.instrument).fineTune + state.slide);
  state.keyBlock = Low(block << opl::BlockShift | (drum ? 0 : opl::KeyOn));
  chip.Write(Low(opl::KeyBlock + channel), 0);
  WriteFrequency(chip, channel);
  if (rhythm) UpdateDrums(chip, channel);
}

// A drum sounds on a rising key bit in the rhythm register: its bit is let go of, then struck again. Every
// other note in rhythm mode rewrites it unchanged, as the reference player does.
void Player::UpdateDrums(ChipBus& chip, int channel) {
  if (channel >= FirstDrumChannel) {
    std::uint8_t bit = DrumBits[channel - FirstDrumChannel];
    chip.Write(opl::Rhythm, drums & ~bit);
    drums |= opl::RhythmOn | bit;
  }
  chip.Write(opl::Rhythm, drums);
}

void Player::WriteFrequency(ChipBus& chip, int channel) {
  Channel& state = channels[channel];
  // The F-number has ten bits; what a slide carries beyond them is dropped, never into the block.
  state.keyBlock = Low((state.keyBlock & ~opl::FrequencyHighBits) | (state.frequency >> 8 & opl::FrequencyHighBits));
  chip.Write(Low(opl::FrequencyLow + channel), Low(state.frequency));
  chip.Write(Low(opl::KeyBlock + channel), state.keyBlock);
}

void Player::ChangeInstrument(ChipBus& chip, int channel, std::uint8_t number) {
  Instrument instrument = module.InstrumentAt(number);
  Channel& state = channels[channel];
  state.instrument = number;
  state.carrierLevel = instrument.carrierLevel & opl::TotalLevelBits;
  state.modulatorLevel = instrument.modulatorLevel & opl::TotalLevelBits;
  state.carrierScaling = instrument.carrierLevel & opl::KeyScaleBits;
  state.modulatorScaling = instrument.modulatorLevel & opl::KeyScaleBits;
  state.connection = instrument.connection;

  chip.Write(Low(opl::KeyBlock + channel), 0);
  chip.Write(Low(opl::Connection + channel), instrument.connection);
  chip.Write(Low(opl::Character + Carrier(channel)), instrument.carrierCharacter);
  chip.Write(Low(opl::Character + Modulator(channel)), instrument.modulatorCharacter);
  chip.Write(Low(opl::AttackDecay + Carrier(channel)), instrument.carrierAttackDecay);
  chip.Write(Low(opl::AttackDecay + Modulator(channel)), instrument.modulatorAttackDecay);
  chip.Write(Low(opl::SustainRelease + Carrier(channel)), instrument.carrierSustainRelease);
  chip.Write(Low(opl::SustainRelease + Modulator(channel)), instrument.modulatorSustainRelease);
  chip.Write(Low(opl::WaveSelect + Carrier(channel)), instrument.carrierWave);
  chip.Write(Low(opl::WaveSelect + Modulator(channel)), instrument.modulatorWave);
  WriteLevels(chip, channel);
}

void Player::WriteLevels(ChipBus& chip, int channel) {
  WriteCarrierLevel(chip, channel);
  WriteModulatorLevel(chip, channel);
}

void Player::WriteCarrierLevel(ChipBus& chip, int channel) {
  const Channel& state = channels[channel];
  chip.Write(Low(opl::Level + Carrier(channel)), Faded(state.carrierLevel) | state.carrierScaling);
}

// A modulator that only shapes the carrier's tone keeps its level through a fade.
void Player::WriteModulatorLevel(ChipBus& chip, int channel) {
  const Channel& state = channels[channel];
  std::uint8_t level = ModulatorIsHeard(channel) ? Faded(state.modulatorLevel) : state.modulatorLevel;
  chip.Write(Low(opl::Level + Modulator(channel)), level | state.modulatorScaling);
}

// An additive channel's modulator is heard; in rhythm mode so are those of channels 7 and 8,
// which sound on their own as the hi-hat and the tom.
bool Player::ModulatorIsHeard(int channel) const {
  return (channels[channel].connection & opl::Additive) != 0 || (rhythm && channel > FirstDrumChannel);
}

std::uint8_t Player::Faded(std::uint8_t level) const {
  return Low(SilentLevel - (SilentLevel - level) * (FadeSteps - fadeStep) / FadeSteps);
}

}  // namespace hsc
