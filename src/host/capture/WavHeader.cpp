#include "WavHeader.h"

#include <string_view>

#include "LittleEndian.h"

namespace host {

namespace {
// What a 32-bit size field holds for a size it cannot count or does not know.
constexpr std::uint32_t OpenLength = 0xFFFF'FFFF;
constexpr int Channels = 2;
constexpr int BytesPerFrame = Channels * 2;
constexpr std::uint64_t FormatChunkBytes = 8 + 16;
constexpr std::uint64_t Ds64ChunkBytes = 8 + 28;

void AppendTag(std::vector<std::uint8_t>& out, std::string_view fourCharacters) {
  out.insert(out.end(), fourCharacters.begin(), fourCharacters.end());
}

void AppendFormatChunk(std::vector<std::uint8_t>& out, int sampleRate) {
  AppendTag(out, "fmt ");
  AppendLittle(out, 16, 4);
  AppendLittle(out, 1, 2);  // PCM
  AppendLittle(out, Channels, 2);
  AppendLittle(out, static_cast<std::uint32_t>(sampleRate), 4);
  AppendLittle(out, static_cast<std::uint32_t>(sampleRate) * BytesPerFrame, 4);
  AppendLittle(out, BytesPerFrame, 2);
  AppendLittle(out, 16, 2);  // bits per sample
}

// RIFF counts what follows its size field: "WAVE", the format chunk, the data chunk's head, the data.
std::uint64_t RiffBytes(std::uint64_t dataBytes) { return 4 + FormatChunkBytes + 8 + dataBytes; }
}  // namespace

std::vector<std::uint8_t> RiffWavHeader(int sampleRate, std::optional<std::uint64_t> dataBytes) {
  std::vector<std::uint8_t> header;
  header.reserve(RiffWavHeaderSize);
  AppendTag(header, "RIFF");
  AppendLittle(header, dataBytes ? RiffBytes(*dataBytes) : OpenLength, 4);
  AppendTag(header, "WAVE");
  AppendFormatChunk(header, sampleRate);
  AppendTag(header, "data");
  AppendLittle(header, dataBytes.value_or(OpenLength), 4);
  return header;
}

std::vector<std::uint8_t> Rf64WavHeader(int sampleRate, std::uint64_t dataBytes) {
  std::vector<std::uint8_t> header;
  AppendTag(header, "RF64");
  AppendLittle(header, OpenLength, 4);
  AppendTag(header, "WAVE");
  AppendTag(header, "ds64");
  AppendLittle(header, Ds64ChunkBytes - 8, 4);
  AppendLittle(header, RiffBytes(dataBytes) + Ds64ChunkBytes, 8);
  AppendLittle(header, dataBytes, 8);
  AppendLittle(header, dataBytes / BytesPerFrame, 8);  // frames
  AppendLittle(header, 0, 4);                          // no table of other chunks' sizes
  AppendFormatChunk(header, sampleRate);
  AppendTag(header, "data");
  AppendLittle(header, OpenLength, 4);
  return header;
}

std::vector<std::uint8_t> WavHeader(int sampleRate, std::optional<std::uint64_t> dataBytes) {
  if (dataBytes && RiffBytes(*dataBytes) > OpenLength) return Rf64WavHeader(sampleRate, *dataBytes);
  return RiffWavHeader(sampleRate, dataBytes);
}

}  // namespace host
