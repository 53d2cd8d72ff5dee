#pragma once
#include <cstdint>

// The OPL2's registers that the player writes. An operator register is its base plus the
// operator's offset, a channel register its base plus the channel (0..8). Bits, high to low:
//
//   01h         test            | 7 6 - | 5 waveform select on | 4..0 - |
//   08h         note select     | 7 speech synthesis mode | 6 keyboard split | 5..0 - |
//   20h + op    character       | 7 tremolo | 6 vibrato | 5 sustained | 4 key-scale rate | 3..0 multiple |
//   40h + op    level           | 7 6 key-scale level | 5..0 total level (attenuation, 0.75 dB steps) |
//   60h + op    attack, decay   | 7..4 attack rate | 3..0 decay rate |
//   80h + op    sustain, release| 7..4 sustain level | 3..0 release rate |
//   A0h + ch    F-number        | 7..0 F-number bits 7..0 |
//   B0h + ch    key, block      | 7 6 - | 5 key on | 4 3 2 block | 1 0 F-number bits 9..8 |
//   BDh         rhythm          | 7 tremolo depth | 6 vibrato depth | 5 rhythm mode |
//                               | 4 bass drum | 3 snare | 2 tom | 1 cymbal | 0 hi-hat |
//   C0h + ch    connection      | 7..4 - | 3 2 1 feedback | 0 connection (1: additive) |
//   E0h + op    wave select     | 7..2 - | 1 0 waveform |
namespace hsc::opl {

constexpr std::uint8_t Test = 0x01;
constexpr std::uint8_t NoteSelect = 0x08;
constexpr std::uint8_t Character = 0x20;
constexpr std::uint8_t Level = 0x40;
constexpr std::uint8_t AttackDecay = 0x60;
constexpr std::uint8_t SustainRelease = 0x80;
constexpr std::uint8_t FrequencyLow = 0xA0;
constexpr std::uint8_t KeyBlock = 0xB0;
constexpr std::uint8_t Rhythm = 0xBD;
constexpr std::uint8_t Connection = 0xC0;
constexpr std::uint8_t WaveSelect = 0xE0;

// Fields of the registers above.
constexpr std::uint8_t WaveformSelectOn = 0x20;   // Test
constexpr std::uint8_t SpeechMode = 0x80;         // NoteSelect
constexpr std::uint8_t KeyScaleBits = 0xC0;       // Level
constexpr std::uint8_t TotalLevelBits = 0x3F;     // Level
constexpr std::uint8_t KeyOn = 0x20;              // KeyBlock
constexpr std::uint8_t FrequencyHighBits = 0x03;  // KeyBlock
constexpr int BlockShift = 2;                     // KeyBlock
constexpr std::uint8_t RhythmOn = 0x20;           // Rhythm
constexpr std::uint8_t BassDrum = 0x10;           // Rhythm
constexpr std::uint8_t Cymbal = 0x02;             // Rhythm
constexpr std::uint8_t HiHat = 0x01;              // Rhythm
constexpr std::uint8_t Additive = 0x01;           // Connection
constexpr int FeedbackShift = 1;                  // Connection

// An operator register's group (its base) and the operator's offset within it.
constexpr std::uint8_t OperatorGroupBits = 0xE0;

// The operators of channel c: its modulator at ModulatorOffsets[c], its carrier 3 further.
constexpr std::uint8_t ModulatorOffsets[9] = {0x00, 0x01, 0x02, 0x08, 0x09, 0x0A, 0x10, 0x11, 0x12};
constexpr std::uint8_t CarrierDistance = 3;

}  // namespace hsc::opl
