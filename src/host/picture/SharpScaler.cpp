#include "SharpScaler.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace host {

namespace {

int RoundedWeight(long long part, long long whole) { return static_cast<int>((part * FullWeight + whole / 2) / whole); }

// A tap whose weight rounded to all or nothing is a copy of the one pixel that counts.
ScaleTap Tap(int first, int weight) {
  if (weight >= FullWeight) return {first, FullWeight};
  if (weight <= 0) return {first + 1, FullWeight};
  return {first, weight};
}

// Positions are counted in units of 1 / (sourceLength * destinationLength) of the line, so that
// source pixel i spans [i * D, (i + 1) * D) and destination pixel x spans [x * S, (x + 1) * S).
ScaleTap EnlargingTap(long long x, long long sourceLength, long long destinationLength) {
  long long start = x * sourceLength;
  long long end = start + sourceLength;
  int first = static_cast<int>(start / destinationLength);
  long long boundary = (first + 1) * destinationLength;
  if (end <= boundary) return {first, FullWeight};
  return Tap(first, RoundedWeight(boundary - start, sourceLength));
}

// The two source pixel centres around the destination pixel's centre, mixed linearly.
ScaleTap ReducingTap(long long x, long long sourceLength, long long destinationLength) {
  long long position = (2 * x + 1) * sourceLength - destinationLength;  // in 1 / (2 D) source pixels
  long long unit = 2 * destinationLength;
  int first = static_cast<int>(position / unit);
  if (first >= sourceLength - 1) return {static_cast<int>(sourceLength) - 1, FullWeight};
  return Tap(first, RoundedWeight(unit - position % unit, unit));
}

// `weight` 256ths of `a` and the rest of `b`, each byte on its own: two bytes at a time, each in
// a 16-bit lane, where the largest sum (255 * 256 + 128) cannot carry into the next lane.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
  constexpr std::uint32_t Lanes = 0x00FF00FF;
  constexpr std::uint32_t Half = 0x00800080;
  std::uint32_t rest = FullWeight - weight;
  std::uint32_t low = ((a & Lanes) * weight + (b & Lanes) * rest + Half) >> 8;
  std::uint32_t high = ((a >> 8) & Lanes) * weight + ((b >> 8) & Lanes) * rest + Half;
  return (low & Lanes) | (high & ~Lanes);
}

// Row `upper` mixed with row `lower` as Mix does it, pixels [first, end), byte by byte: the sums fit
// 16 bits, which lets the compiler mix many bytes at once with vector instructions.
void MixRows(const std::uint32_t* upper, const std::uint32_t* lower, std::uint32_t weight, std::uint32_t* out,
             int first, int end) {
  const auto* a = reinterpret_cast<const std::uint8_t*>(upper + first);
  const auto* b = reinterpret_cast<const std::uint8_t*>(lower + first);
  auto* mixed = reinterpret_cast<std::uint8_t*>(out + first);
  std::uint32_t rest = FullWeight - weight;
  for (int i = 0; i < (end - first) * 4; ++i) {
    auto sum = static_cast<std::uint16_t>(a[i] * weight + b[i] * rest + 0x80);
    mixed[i] = static_cast<std::uint8_t>(sum >> 8);
  }
}

// Each pixel `Factor` times: a count known when compiling lets the compiler unroll the copies.
template <int Factor>
void Repeat(const std::uint32_t* in, int count, std::uint32_t* out) {
  for (int x = 0; x < count; ++x, out += Factor) {
    for (int k = 0; k < Factor; ++k) out[k] = in[x];
  }
}

// The last source pixel that a tap reads.
int LastRead(const ScaleTap& tap) { return tap.weight == FullWeight ? tap.first : tap.first + 1; }

template <typename Pixel>
Pixel* RowAt(Pixel* pixels, int pitchBytes, int row) {
  using Byte = std::conditional_t<std::is_const_v<Pixel>, const std::uint8_t, std::uint8_t>;
  return reinterpret_cast<Pixel*>(reinterpret_cast<Byte*>(pixels) + static_cast<std::ptrdiff_t>(pitchBytes) * row);
}

}  // namespace

SharpScaler::TapIndex SharpScaler::IndexTaps(const std::vector<ScaleTap>& taps, int sourceLength) {
  // Taps go up with the destination, both the first and the last pixel they read.
  TapIndex index;
  index.readingFrom.resize(static_cast<std::size_t>(std::max(sourceLength, 0)) + 1);
  index.startingFrom.resize(index.readingFrom.size());
  std::size_t reading = 0, starting = 0;
  for (int s = 0; s <= sourceLength; ++s) {
    while (reading < taps.size() && LastRead(taps[reading]) < s) ++reading;
    while (starting < taps.size() && taps[starting].first < s) ++starting;
    index.readingFrom[s] = static_cast<int>(reading);
    index.startingFrom[s] = static_cast<int>(starting);
  }
  return index;
}

SharpScaler::RowRange SharpScaler::Reaching(const TapIndex& index, int sourceFirst, int sourceEnd) {
  int last = static_cast<int>(index.readingFrom.size()) - 1;
  sourceFirst = std::max(sourceFirst, 0);
  sourceEnd = std::min(sourceEnd, last);
  if (sourceEnd <= sourceFirst) return {0, 0};
  int first = index.readingFrom[sourceFirst], end = index.startingFrom[sourceEnd];
  if (end <= first) return {0, 0};
  return {first, end};
}

std::vector<ScaleTap> SharpScaleTaps(int sourceLength, int destinationLength) {
  std::vector<ScaleTap> taps(static_cast<std::size_t>(std::max(destinationLength, 0)));
  if (sourceLength <= 0) return taps;
  for (int x = 0; x < destinationLength; ++x) {
    taps[x] = sourceLength <= destinationLength ? EnlargingTap(x, sourceLength, destinationLength)
                                                : ReducingTap(x, sourceLength, destinationLength);
  }
  return taps;
}

SharpScaler::SharpScaler(Size sourceSize, Size destinationSize)
    : source(sourceSize),
      destination(destinationSize),
      columns(SharpScaleTaps(sourceSize.width, destinationSize.width)),
      rows(SharpScaleTaps(sourceSize.height, destinationSize.height)),
      columnIndex(IndexTaps(columns, sourceSize.width)),
      rowIndex(IndexTaps(rows, sourceSize.height)) {
  if (source.width > 0 && destination.width % source.width == 0) exactColumnFactor = destination.width / source.width;
  mixedRow.resize(static_cast<std::size_t>(std::max(source.width, 0)));
}

SharpScaler::RowRange SharpScaler::DestinationRows(int sourceFirst, int sourceEnd) const {
  return Reaching(rowIndex, sourceFirst, sourceEnd);
}

SharpScaler::RowRange SharpScaler::DestinationColumns(int sourceFirst, int sourceEnd) const {
  return Reaching(columnIndex, sourceFirst, sourceEnd);
}

void SharpScaler::ScaleAcross(const std::uint32_t* in, std::uint32_t* out, RowRange part) const {
  int factor = exactColumnFactor;
  if (factor > 0 && part.first % factor == 0 && part.end % factor == 0) {
    const std::uint32_t* from = in + part.first / factor;
    std::uint32_t* to = out + part.first;
    int count = (part.end - part.first) / factor;
    switch (factor) {
      case 1: std::memcpy(to, from, static_cast<std::size_t>(count) * sizeof(std::uint32_t)); return;
      case 2: return Repeat<2>(from, count, to);
      case 3: return Repeat<3>(from, count, to);
      case 4: return Repeat<4>(from, count, to);
      default:
        for (int x = 0; x < count; ++x, to += factor) std::fill_n(to, factor, from[x]);
        return;
    }
  }
  for (int x = part.first; x < part.end; ++x) {
    const ScaleTap& tap = columns[x];
    out[x] = tap.weight == FullWeight ? in[tap.first] : Mix(in[tap.first], in[tap.first + 1], tap.weight);
  }
}

void SharpScaler::Scale(const std::uint32_t* sourcePixels, int sourcePitchBytes, std::uint32_t* destinationPixels,
                        int destinationPitchBytes, int firstRow, int endRow) {
  if (endRow < 0 || endRow > destination.height) endRow = destination.height;
  ScalePart(sourcePixels, sourcePitchBytes, destinationPixels, destinationPitchBytes, {firstRow, endRow},
            {0, destination.width});
}

void SharpScaler::ScalePart(const std::uint32_t* sourcePixels, int sourcePitchBytes, std::uint32_t* destinationPixels,
                            int destinationPitchBytes, RowRange part, RowRange across) {
  if (source.width <= 0 || source.height <= 0) return;
  part = {std::max(part.first, 0), std::min(part.end, destination.height)};
  across = {std::max(across.first, 0), std::min(across.end, destination.width)};
  if (across.end <= across.first) return;
  // The source columns that the destination columns read.
  int sourceFirst = columns[across.first].first;
  int sourceEnd = LastRead(columns[across.end - 1]) + 1;
  const std::size_t partBytes = static_cast<std::size_t>(across.end - across.first) * sizeof(std::uint32_t);
  for (int y = part.first; y < part.end; ++y) {
    std::uint32_t* out = RowAt(destinationPixels, destinationPitchBytes, y);
    const ScaleTap& tap = rows[y];
    const std::uint32_t* upper = RowAt(sourcePixels, sourcePitchBytes, tap.first);
    if (tap.weight < FullWeight) {
      // Rows are mixed before they are scaled across: fewer pixels to mix when enlarging.
      const std::uint32_t* lower = RowAt(sourcePixels, sourcePitchBytes, tap.first + 1);
      MixRows(upper, lower, static_cast<std::uint32_t>(tap.weight), mixedRow.data(), sourceFirst, sourceEnd);
      ScaleAcross(mixedRow.data(), out, across);
    } else if (y > part.first && rows[y - 1].weight == FullWeight && rows[y - 1].first == tap.first) {
      std::memcpy(out + across.first, RowAt(destinationPixels, destinationPitchBytes, y - 1) + across.first, partBytes);
    } else {
      ScaleAcross(upper, out, across);
    }
  }
}

}  // namespace host
