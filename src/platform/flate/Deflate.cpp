#include "Deflate.h"

#include <algorithm>
#include <array>
#include <functional>
#include <queue>

#include "Codes.h"

namespace flate {

namespace {

// Bits go out from each byte's lowest bit up; a Huffman code goes out from its highest bit down.
class BitWriter {
 public:
  explicit BitWriter(std::vector<std::uint8_t>& into) : out(into) {}

  void Put(std::uint32_t bits, int count) {
    pending |= static_cast<std::uint64_t>(bits) << pendingCount;
    pendingCount += count;
    for (; pendingCount >= 8; pendingCount -= 8, pending >>= 8) out.push_back(static_cast<std::uint8_t>(pending));
  }
  void Finish() {
    if (pendingCount > 0) Put(0, 8 - pendingCount);
  }

 private:
  std::vector<std::uint8_t>& out;
  std::uint64_t pending = 0;
  int pendingCount = 0;
};

// What the matcher found at one place: a literal byte (distance 0) or a match.
struct Token {
  std::uint16_t lengthOrByte;
  std::uint16_t distance;
};

// Earlier places with the same next three bytes, newest first, as far back as the window.
class MatchFinder {
 public:
  explicit MatchFinder(std::span<const std::uint8_t> input) : bytes(input), newest(HashSize, -1), older(WindowSize) {}

  // The longest match at `at` among the chain's first few places: its length (0 when under 3)
  // and distance.
  Token LongestAt(int at) const {
    int most = std::min<int>(LongestMatch, static_cast<int>(bytes.size()) - at);
    if (most < 3) return {0, 0};
    int bestLength = 0;
    int bestDistance = 0;
    int chain = MaxChain;
    for (int place = newest[HashAt(at)]; place >= 0 && at - place <= WindowSize && chain-- > 0;) {
      int length = 0;
      while (length < most && bytes[place + length] == bytes[at + length]) ++length;
      if (length > bestLength) {
        bestLength = length;
        bestDistance = at - place;
        if (length == most) break;
      }
      int next = older[place % WindowSize];
      if (next >= place) break;
      place = next;
    }
    if (bestLength < 3) return {0, 0};
    return {static_cast<std::uint16_t>(bestLength), static_cast<std::uint16_t>(bestDistance)};
  }

  void Insert(int at) {
    if (at + 3 > static_cast<int>(bytes.size())) return;
    int& head = newest[HashAt(at)];
    older[at % WindowSize] = head;
    head = at;
  }

 private:
  static constexpr int HashSize = 1 << 15;
  static constexpr int MaxChain = 32;

  unsigned HashAt(int at) const { return ((bytes[at] << 10) ^ (bytes[at + 1] << 5) ^ bytes[at + 2]) % HashSize; }

  std::span<const std::uint8_t> bytes;
  std::vector<int> newest;
  std::vector<int> older;
};

// The symbol of a length or distance: the last base at or below it.
template <std::size_t count>
int SymbolOf(const std::array<std::uint16_t, count>& bases, int value) {
  return static_cast<int>(std::upper_bound(bases.begin(), bases.end(), value) - bases.begin()) - 1;
}

// A Huffman code for symbols counted so often, no code longer than `longest` bits: built from
// the counts, and while that is too deep, from the counts halved (and at least 1 where not 0).
// Two symbols at least get codes, so that every code is complete, as inflaters want.
class HuffmanCode {
 public:
  HuffmanCode(std::vector<std::uint32_t> counts, int longest) : lengths(counts.size()), codes(counts.size()) {
    for (std::size_t symbol = 0; std::count_if(counts.begin(), counts.end(), [](auto n) { return n > 0; }) < 2;
         ++symbol) {
      counts[symbol] = std::max<std::uint32_t>(counts[symbol], 1);
    }
    for (int shift = 0; !BuildLengths(counts, shift, longest); ++shift) {
    }
    // Canonical codes: by length, then by symbol.
    std::array<std::uint32_t, LongestCode + 1> lengthCounts{};
    for (std::uint8_t length : lengths) ++lengthCounts[length];
    lengthCounts[0] = 0;
    std::array<std::uint32_t, LongestCode + 1> next{};
    for (int length = 1; length <= LongestCode; ++length)
      next[length] = (next[length - 1] + lengthCounts[length - 1]) << 1;
    for (std::size_t symbol = 0; symbol < lengths.size(); ++symbol) {
      if (lengths[symbol] != 0) codes[symbol] = Reversed(next[lengths[symbol]]++, lengths[symbol]);
    }
  }

  void Put(BitWriter& writer, int symbol) const { writer.Put(codes[symbol], lengths[symbol]); }

  std::vector<std::uint8_t> lengths;

 private:
  bool BuildLengths(const std::vector<std::uint32_t>& counts, int shift, int longest) {
    using Node = std::pair<std::uint64_t, int>;  // weight, index
    std::priority_queue<Node, std::vector<Node>, std::greater<>> queue;
    std::vector<int> parents;
    for (std::size_t symbol = 0; symbol < counts.size(); ++symbol) {
      parents.push_back(-1);
      if (counts[symbol] > 0)
        queue.emplace(std::max<std::uint32_t>(counts[symbol] >> shift, 1), static_cast<int>(symbol));
    }
    while (queue.size() > 1) {
      Node first = queue.top();
      queue.pop();
      Node second = queue.top();
      queue.pop();
      parents[first.second] = parents[second.second] = static_cast<int>(parents.size());
      queue.emplace(first.first + second.first, static_cast<int>(parents.size()));
      parents.push_back(-1);
    }
    for (std::size_t symbol = 0; symbol < counts.size(); ++symbol) {
      int depth = 0;
      for (auto node = static_cast<int>(symbol); counts[symbol] > 0 && parents[node] >= 0; node = parents[node])
        ++depth;
      if (depth > longest) return false;
      lengths[symbol] = static_cast<std::uint8_t>(depth);
    }
    return true;
  }

  static std::uint16_t Reversed(std::uint32_t code, int length) {
    std::uint32_t reversed = 0;
    for (int bit = 0; bit < length; ++bit, code >>= 1) reversed = (reversed << 1) | (code & 1);
    return static_cast<std::uint16_t>(reversed);
  }

  std::vector<std::uint16_t> codes;
};

// The code lengths of both codes as the code-length alphabet writes them: a length, or a repeat
// of the last (16, 3-6 times), or a run of zeros (17, 3-10; 18, 11-138), with its extra bits.
struct LengthSymbol {
  int symbol;
  int extra;
};

std::vector<LengthSymbol> RunsOf(const std::vector<std::uint8_t>& lengths) {
  std::vector<LengthSymbol> runs;
  for (std::size_t at = 0; at < lengths.size();) {
    std::size_t run = 1;
    while (at + run < lengths.size() && lengths[at + run] == lengths[at]) ++run;
    if (lengths[at] == 0 && run >= 11) {
      run = std::min<std::size_t>(run, 138);
      runs.push_back({18, static_cast<int>(run) - 11});
    } else if (lengths[at] == 0 && run >= 3) {
      runs.push_back({17, static_cast<int>(run) - 3});
    } else if (at > 0 && lengths[at] == lengths[at - 1] && run >= 3) {
      run = std::min<std::size_t>(run, 6);
      runs.push_back({16, static_cast<int>(run) - 3});
    } else {
      run = 1;
      runs.push_back({lengths[at], 0});
    }
    at += run;
  }
  return runs;
}

std::size_t UsedCount(const std::vector<std::uint8_t>& lengths, std::size_t least) {
  std::size_t count = lengths.size();
  while (count > least && lengths[count - 1] == 0) --count;
  return count;
}

// One block with codes made for its tokens (RFC 1951 3.2.7).
void PutBlock(BitWriter& writer, std::span<const Token> tokens, bool last) {
  std::vector<std::uint32_t> literalCounts(286);
  std::vector<std::uint32_t> distanceCounts(30);
  for (Token token : tokens) {
    if (token.distance == 0) {
      ++literalCounts[token.lengthOrByte];
    } else {
      ++literalCounts[FirstLengthSymbol + SymbolOf(LengthBase, token.lengthOrByte)];
      ++distanceCounts[SymbolOf(DistanceBase, token.distance)];
    }
  }
  literalCounts[EndOfBlock] = 1;
  HuffmanCode literals(literalCounts, LongestCode);
  HuffmanCode distances(distanceCounts, LongestCode);
  std::size_t literalCount = UsedCount(literals.lengths, 257);
  std::size_t distanceCount = UsedCount(distances.lengths, 1);
  std::vector<std::uint8_t> lengths(literals.lengths.begin(), literals.lengths.begin() + literalCount);
  lengths.insert(lengths.end(), distances.lengths.begin(), distances.lengths.begin() + distanceCount);
  std::vector<LengthSymbol> runs = RunsOf(lengths);
  std::vector<std::uint32_t> runCounts(19);
  for (LengthSymbol run : runs) ++runCounts[run.symbol];
  HuffmanCode lengthCode(runCounts, 7);
  std::size_t orderCount = LengthCodeOrder.size();
  while (orderCount > 4 && lengthCode.lengths[LengthCodeOrder[orderCount - 1]] == 0) --orderCount;

  writer.Put(last ? 1 : 0, 1);
  writer.Put(2, 2);
  writer.Put(static_cast<std::uint32_t>(literalCount - 257), 5);
  writer.Put(static_cast<std::uint32_t>(distanceCount - 1), 5);
  writer.Put(static_cast<std::uint32_t>(orderCount - 4), 4);
  for (std::size_t i = 0; i < orderCount; ++i) writer.Put(lengthCode.lengths[LengthCodeOrder[i]], 3);
  constexpr std::array<int, 3> RepeatExtraBits{2, 3, 7};
  for (LengthSymbol run : runs) {
    lengthCode.Put(writer, run.symbol);
    if (run.symbol >= 16) writer.Put(run.extra, RepeatExtraBits[run.symbol - 16]);
  }
  for (Token token : tokens) {
    if (token.distance == 0) {
      literals.Put(writer, token.lengthOrByte);
      continue;
    }
    int lengthSymbol = SymbolOf(LengthBase, token.lengthOrByte);
    literals.Put(writer, FirstLengthSymbol + lengthSymbol);
    writer.Put(token.lengthOrByte - LengthBase[lengthSymbol], LengthExtraBits[lengthSymbol]);
    int distanceSymbol = SymbolOf(DistanceBase, token.distance);
    distances.Put(writer, distanceSymbol);
    writer.Put(token.distance - DistanceBase[distanceSymbol], DistanceExtraBits[distanceSymbol]);
  }
  literals.Put(writer, EndOfBlock);
}

std::uint32_t Adler32(std::span<const std::uint8_t> bytes) {
  constexpr std::uint32_t Modulus = 65521;
  std::uint32_t a = 1;
  std::uint32_t b = 0;
  // The most bytes that cannot overflow 32 bits between reductions.
  constexpr std::size_t Run = 5552;
  for (std::size_t start = 0; start < bytes.size(); start += Run) {
    for (std::uint8_t byte : bytes.subspan(start, std::min(Run, bytes.size() - start))) {
      a += byte;
      b += a;
    }
    a %= Modulus;
    b %= Modulus;
  }
  return (b << 16) | a;
}

}  // namespace

std::vector<std::uint8_t> ZlibCompress(std::span<const std::uint8_t> bytes) {
  // Deflate with a 32 KB window, then the check bits that make the two bytes a multiple of 31.
  std::vector<std::uint8_t> out{0x78, 0x01};
  BitWriter writer(out);
  // Blocks of so many tokens: codes that follow the picture down, headers that cost little.
  constexpr std::size_t BlockTokens = 1 << 15;
  std::vector<Token> tokens;
  MatchFinder finder(bytes);
  for (int at = 0, size = static_cast<int>(bytes.size()); at < size;) {
    Token token = finder.LongestAt(at);
    if (token.distance == 0) token.lengthOrByte = bytes[at];
    tokens.push_back(token);
    for (int end = at + (token.distance == 0 ? 1 : token.lengthOrByte); at < end; ++at) finder.Insert(at);
    if (tokens.size() == BlockTokens && at < size) {
      PutBlock(writer, tokens, false);
      tokens.clear();
    }
  }
  PutBlock(writer, tokens, true);
  writer.Finish();
  std::uint32_t check = Adler32(bytes);
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(check >> shift));
  return out;
}

}  // namespace flate
