/*
 * Decodes deflate data, bare or wrapped in a gzip member, into a buffer of fixed size. Gunzip
 * steps over the header, takes the output size from the trailer and hands the middle to Inflate,
 * which runs one Inflater over it. Both Huffman block kinds turn code lengths into tables and
 * share one symbol loop, which copies matches out of the output already written. A failure sets
 * `broken`, which stops the decoding and empties the result, though the buffer may already hold
 * some output.
 */
#include "Inflate.h"

#include <array>

#include "Codes.h"
#include "Crc32.h"

namespace flate {

namespace {

// A canonical Huffman code as the count of codes of each length and the symbols in code order.
struct HuffmanCode {
  // Lengths 2, 1, 3, 3 for symbols 0 to 3 give counts 1, 1, 2 for lengths 1 to 3 and the symbol
  // order 1, 0, 2, 3.
  std::array<std::uint16_t, LongestCode + 1> counts{};
  std::array<std::uint16_t, 288> symbols{};

  // False when the lengths ask for more codes than there are.
  bool Build(std::span<const std::uint8_t> lengths) {
    counts.fill(0);
    for (std::uint8_t length : lengths) ++counts[length];
    counts[0] = 0;
    int left = 1;
    std::array<std::uint16_t, LongestCode + 1> next{};
    for (int length = 1; length <= LongestCode; ++length) {
      // `left` is the number of codes still unused at this length; each splits in two when a bit
      // is added. A remainder at the end is accepted, as the fixed distance code needs: 30 codes
      // of 5 bits leave 2 of 32.
      left = 2 * left - counts[length];
      if (left < 0) return false;
      if (length < LongestCode) next[length + 1] = static_cast<std::uint16_t>(next[length] + counts[length]);
    }
    for (std::size_t symbol = 0; symbol < lengths.size(); ++symbol) {
      if (lengths[symbol] != 0) symbols[next[lengths[symbol]]++] = static_cast<std::uint16_t>(symbol);
    }
    return true;
  }
};

class Inflater {
 public:
  Inflater(std::span<const std::uint8_t> stream, std::span<std::uint8_t> into) : in(stream), out(into) {}

  std::optional<std::size_t> Run() {
    for (bool last = false; !last && !broken;) {
      last = Bits(1) == 1;
      switch (Bits(2)) {
        case 0: CopyStored(); break;
        case 1: InflateFixed(); break;
        case 2: InflateDynamic(); break;
        default: broken = true;
      }
    }
    if (broken) return std::nullopt;
    return written;
  }

 private:
  // Past the stream's end every bit reads as 0 and the stream counts as broken.
  std::uint32_t Bits(int count) {
    // Bytes are loaded only on demand, so fewer than 8 bits remain after a call and a request for
    // 16 still fits the 32-bit buffer.
    while (bitCount < count) {
      if (read == in.size()) {
        broken = true;
        return 0;
      }
      bitBuffer |= static_cast<std::uint32_t>(in[read++]) << bitCount;
      bitCount += 8;
    }
    std::uint32_t bits = bitBuffer & ((1u << count) - 1);
    bitBuffer >>= count;
    bitCount -= count;
    return bits;
  }

  // A code's bits come highest first: one at a time until they name a symbol.
  int Decode(const HuffmanCode& code) {
    int value = 0;
    int first = 0;
    int index = 0;
    for (int length = 1; length <= LongestCode && !broken; ++length) {
      value |= static_cast<int>(Bits(1));
      int count = code.counts[length];
      // `first` is the lowest code of this length and `index` the place of its symbol. With
      // lengths 2, 1, 3, 3, the bits 110 miss at lengths 1 and 2, then reach value 6, first 6,
      // index 2: symbol 2.
      if (value - first < count) return code.symbols[index + value - first];
      index += count;
      first = (first + count) << 1;
      value <<= 1;
    }
    broken = true;
    return 0;
  }

  void CopyStored() {
    // Stored data starts on a byte boundary. The buffer holds only the rest of the current byte,
    // so clearing it loses no whole byte, and after the two 16-bit reads `read` stands at the
    // data.
    bitBuffer = 0;
    bitCount = 0;
    std::uint32_t length = Bits(16);
    if (Bits(16) != (~length & 0xFFFF) || in.size() - read < length || out.size() - written < length) {
      broken = true;
      return;
    }
    for (; length > 0; --length) out[written++] = in[read++];
  }

  void InflateFixed() {
    std::array<std::uint8_t, 288 + 30> lengths{};
    for (int symbol = 0; symbol < 288; ++symbol) lengths[symbol] = static_cast<std::uint8_t>(FixedLiteralBits(symbol));
    std::fill(lengths.begin() + 288, lengths.end(), FixedDistanceBits);
    InflateWith(std::span(lengths).first(288), std::span(lengths).subspan(288));
  }

  void InflateDynamic() {
    int literalCount = static_cast<int>(Bits(5)) + 257;
    int distanceCount = static_cast<int>(Bits(5)) + 1;
    int lengthCodeCount = static_cast<int>(Bits(4)) + 4;
    std::array<std::uint8_t, 19> lengthCodeLengths{};
    for (int i = 0; i < lengthCodeCount; ++i)
      lengthCodeLengths[LengthCodeOrder[i]] = static_cast<std::uint8_t>(Bits(3));
    HuffmanCode lengthCode;
    // The 5-bit fields can reach 288 and 32; these limits keep the list below within its 316
    // entries.
    if (literalCount > 286 || distanceCount > 30 || !lengthCode.Build(lengthCodeLengths)) {
      broken = true;
      return;
    }
    // The two codes' lengths run on as one list, repeats crossing from one into the other.
    std::array<std::uint8_t, 286 + 30> lengths{};
    for (int at = 0; at < literalCount + distanceCount && !broken;) {
      int symbol = Decode(lengthCode);
      int repeated = 0;
      int times = 1;
      if (symbol < 16)
        repeated = symbol;
      else if (symbol == 16 && at > 0)
        repeated = lengths[at - 1], times = 3 + static_cast<int>(Bits(2));
      else if (symbol == 17)
        times = 3 + static_cast<int>(Bits(3));
      else if (symbol == 18)
        times = 11 + static_cast<int>(Bits(7));
      else
        broken = true;
      if (at + times > literalCount + distanceCount) broken = true;
      for (; times > 0 && !broken; --times) lengths[at++] = static_cast<std::uint8_t>(repeated);
    }
    // Without an end-of-block code the symbol loop could end only in failure.
    if (broken || lengths[EndOfBlock] == 0) {
      broken = true;
      return;
    }
    InflateWith(std::span(lengths).first(literalCount), std::span(lengths).subspan(literalCount, distanceCount));
  }

  void InflateWith(std::span<const std::uint8_t> literalLengths, std::span<const std::uint8_t> distanceLengths) {
    HuffmanCode literals;
    HuffmanCode distances;
    if (!literals.Build(literalLengths) || !distances.Build(distanceLengths)) {
      broken = true;
      return;
    }
    while (!broken) {
      int symbol = Decode(literals);
      if (symbol < EndOfBlock) {
        if (written == out.size())
          broken = true;
        else
          out[written++] = static_cast<std::uint8_t>(symbol);
        continue;
      }
      if (symbol == EndOfBlock) return;
      auto lengthSymbol = static_cast<std::size_t>(symbol - FirstLengthSymbol);
      if (lengthSymbol >= LengthBase.size()) {
        broken = true;
        return;
      }
      // Symbol 266 is entry 9: base 13 and one extra bit, so length 13 or 14.
      std::size_t length = LengthBase[lengthSymbol] + Bits(LengthExtraBits[lengthSymbol]);
      auto distanceSymbol = static_cast<std::size_t>(Decode(distances));
      if (distanceSymbol >= DistanceBase.size()) {
        broken = true;
        return;
      }
      std::size_t distance = DistanceBase[distanceSymbol] + Bits(DistanceExtraBits[distanceSymbol]);
      if (broken || distance > written || out.size() - written < length) {
        broken = true;
        return;
      }
      // Byte by byte and forwards, because source and target may overlap: distance 1 with length 5
      // repeats the last byte five times.
      for (; length > 0; --length, ++written) out[written] = out[written - distance];
    }
  }

  std::span<const std::uint8_t> in;
  std::span<std::uint8_t> out;
  std::size_t read = 0;
  std::size_t written = 0;
  std::uint32_t bitBuffer = 0;
  int bitCount = 0;
  bool broken = false;
};

std::uint32_t LittleEndian32(std::span<const std::uint8_t> bytes) {
  return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

}  // namespace

std::optional<std::size_t> Inflate(std::span<const std::uint8_t> stream, std::span<std::uint8_t> out) {
  return Inflater(stream, out).Run();
}

std::optional<std::vector<std::uint8_t>> Gunzip(std::span<const std::uint8_t> file, std::size_t most) {
  // The header: magic, deflate, flags, time, extra flags, system; then the optional fields that
  // the flags announce; the trailer: the contents' CRC and length.
  constexpr std::uint8_t HasCrc = 2, HasExtra = 4, HasName = 8, HasComment = 16, Reserved = 0xE0;
  constexpr std::size_t HeaderSize = 10, TrailerSize = 8;
  if (file.size() < HeaderSize + TrailerSize || file[0] != 0x1F || file[1] != 0x8B || file[2] != 8 ||
      (file[3] & Reserved) != 0) {
    return std::nullopt;
  }
  std::uint8_t flags = file[3];
  std::size_t at = HeaderSize;
  std::size_t end = file.size() - TrailerSize;
  // A cut-off extra field puts `at` past `end`, which the check below rejects.
  if ((flags & HasExtra) != 0) at = at + 2 > end ? end + 1 : at + 2 + (file[at] | file[at + 1] << 8);
  for (std::uint8_t field : {HasName, HasComment}) {
    if ((flags & field) == 0) continue;
    while (at < end && file[at] != 0) ++at;
    // Steps over the closing zero; when none was found, this too lands past `end`.
    ++at;
  }
  if ((flags & HasCrc) != 0) at += 2;
  std::uint32_t size = LittleEndian32(file.subspan(end + 4));
  // Both tests must come before the next two steps: `at` bounds the subspan, and the size read
  // from the file sets the allocation.
  if (at > end || size > most) return std::nullopt;
  std::vector<std::uint8_t> contents(size);
  std::optional<std::size_t> made = Inflate(file.subspan(at, end - at), contents);
  // An empty `made` also differs from `size`, so this catches a failed inflate as well as a stream
  // that makes too few bytes.
  if (made != size || Crc32(contents) != LittleEndian32(file.subspan(end))) return std::nullopt;
  return contents;
}

}  // namespace flate
