#include "LittleEndian.h"
#include "OplLog.h"
#include "pc/Time.h"

namespace host {

namespace {

// VGM 1.51's header is 0x80 bytes; offsets in it count from the field that holds them.
constexpr std::size_t HeaderBytes = 0x80;
constexpr std::size_t EndOffsetField = 0x04;
constexpr std::size_t VersionField = 0x08;
constexpr std::size_t Gd3OffsetField = 0x14;
constexpr std::size_t TotalSamplesField = 0x18;
constexpr std::size_t DataOffsetField = 0x34;
constexpr std::size_t Ym3812ClockField = 0x50;
constexpr std::uint32_t Version = 0x151;
constexpr std::uint32_t Ym3812Clock = 3'579'545;
constexpr std::int64_t VgmRate = 44'100;

constexpr std::uint8_t WriteYm3812 = 0x5A;
constexpr std::uint8_t Wait = 0x61;       // then 16 bits of samples
constexpr std::uint8_t ShortWait = 0x70;  // + n - 1 for 1..16 samples
constexpr std::uint8_t DataEnd = 0x66;
constexpr std::int64_t LongestWait = 65'535;
// Some players skip waits shorter than this, so a long gap is never split into such a piece.
constexpr std::int64_t ShortestSafePiece = 40;

// The chip's sample clock on the VGM's, to the nearest sample.
std::int64_t VgmSample(std::int64_t chipSample) {
  return (chipSample * VgmRate * 2 + pc::OplSampleRate) / (pc::OplSampleRate * 2);
}

void AppendWait(std::vector<std::uint8_t>& out, std::int64_t samples) {
  while (samples > 0) {
    std::int64_t piece = samples;
    if (piece > LongestWait)
      piece = samples - LongestWait < ShortestSafePiece ? LongestWait - ShortestSafePiece : LongestWait;
    if (piece <= 16) {
      out.push_back(static_cast<std::uint8_t>(ShortWait + piece - 1));
    } else {
      out.push_back(Wait);
      AppendLittle(out, static_cast<std::uint64_t>(piece), 2);
    }
    samples -= piece;
  }
}

// GD3 1.00: eleven strings in UTF-16LE, each ended by a 0: the track's and the game's names,
// the system's, the author's (each in English, then in Japanese), date, ripper, notes.
std::vector<std::uint8_t> Gd3Tag(std::string_view title) {
  std::vector<std::uint8_t> strings;
  for (int field = 0; field < 11; ++field) {
    if (field == 0) {
      for (char letter : title) AppendLittle(strings, static_cast<unsigned char>(letter), 2);
    }
    AppendLittle(strings, 0, 2);
  }
  std::vector<std::uint8_t> tag = {'G', 'd', '3', ' '};
  AppendLittle(tag, 0x100, 4);
  AppendLittle(tag, strings.size(), 4);
  tag.insert(tag.end(), strings.begin(), strings.end());
  return tag;
}

}  // namespace

std::vector<std::uint8_t> EncodeVgm(std::span<const pc::OplWrite> writes, std::int64_t endSample,
                                    std::string_view title) {
  std::vector<std::uint8_t> out(HeaderBytes, 0);
  out[0] = 'V';
  out[1] = 'g';
  out[2] = 'm';
  out[3] = ' ';
  PutLittle(out, VersionField, Version, 4);
  PutLittle(out, TotalSamplesField, static_cast<std::uint64_t>(VgmSample(endSample)), 4);
  PutLittle(out, DataOffsetField, HeaderBytes - DataOffsetField, 4);
  PutLittle(out, Ym3812ClockField, Ym3812Clock, 4);
  std::int64_t at = 0;
  for (const pc::OplWrite& write : writes) {
    std::int64_t when = VgmSample(write.sample);
    AppendWait(out, when - at);
    at = when;
    out.insert(out.end(), {WriteYm3812, write.reg, write.value});
  }
  AppendWait(out, VgmSample(endSample) - at);
  out.push_back(DataEnd);
  PutLittle(out, Gd3OffsetField, out.size() - Gd3OffsetField, 4);
  std::vector<std::uint8_t> tag = Gd3Tag(title);
  out.insert(out.end(), tag.begin(), tag.end());
  PutLittle(out, EndOffsetField, out.size() - EndOffsetField, 4);
  return out;
}

}  // namespace host
