#include "SharpScaler.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace host {

namespace {

int RoundedWeight(long long part, long long whole) {
  return static_cast<int>((part * FullWeight + whole / 2) / whole);
}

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

// Each pixel `Factor` times: a count known when compiling lets the compiler unroll the copies.
template <int Factor>
void Repeat(const std::uint32_t* in, int count, std::uint32_t* out) {
  for (int x = 0; x < count; ++x, out += Factor) {
    for (int k = 0; k < Factor; ++k) out[k] = in[x];
  }
}

template <typename Pixel>
Pixel* RowAt(Pixel* pixels, int pitchBytes, int row) {
  using Byte = std::conditional_t<std::is_const_v<Pixel>, const std::uint8_t, std::uint8_t>;
  return reinterpret_cast<Pixel*>(reinterpret_cast<Byte*>(pixels) + static_cast<std::ptrdiff_t>(pitchBytes) * row);
}

}  // namespace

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
      rows(SharpScaleTaps(sourceSize.height, destinationSize.height)) {
  if (source.width > 0 && destination.width % source.width == 0) exactColumnFactor = destination.width / source.width;
  mixedRow.resize(static_cast<std::size_t>(std::max(source.width, 0)));
}

SharpScaler::RowRange SharpScaler::DestinationRows(int sourceFirst, int sourceEnd) const {
  RowRange range{destination.height, destination.height};
  for (int y = 0; y < destination.height; ++y) {
    const ScaleTap& tap = rows[y];
    int last = tap.weight == FullWeight ? tap.first : tap.first + 1;
    if (last < sourceFirst || tap.first >= sourceEnd) continue;
    range.first = std::min(range.first, y);
    range.end = y + 1;
  }
  if (range.end <= range.first) return {0, 0};
  return range;
}

void SharpScaler::ScaleAcross(const std::uint32_t* in, std::uint32_t* out) const {
  switch (exactColumnFactor) {
    case 0: break;
    case 1: std::memcpy(out, in, static_cast<std::size_t>(source.width) * sizeof(std::uint32_t)); return;
    case 2: return Repeat<2>(in, source.width, out);
    case 3: return Repeat<3>(in, source.width, out);
    case 4: return Repeat<4>(in, source.width, out);
    default:
      for (int x = 0; x < source.width; ++x, out += exactColumnFactor) std::fill_n(out, exactColumnFactor, in[x]);
      return;
  }
  for (int x = 0; x < destination.width; ++x) {
    const ScaleTap& tap = columns[x];
    out[x] = tap.weight == FullWeight ? in[tap.first] : Mix(in[tap.first], in[tap.first + 1], tap.weight);
  }
}

void SharpScaler::Scale(const std::uint32_t* sourcePixels, int sourcePitchBytes, std::uint32_t* destinationPixels,
                        int destinationPitchBytes, int firstRow, int endRow) {
  if (source.width <= 0 || source.height <= 0) return;
  if (endRow < 0 || endRow > destination.height) endRow = destination.height;
  firstRow = std::max(firstRow, 0);
  const std::size_t rowBytes = static_cast<std::size_t>(destination.width) * sizeof(std::uint32_t);
  for (int y = firstRow; y < endRow; ++y) {
    std::uint32_t* out = RowAt(destinationPixels, destinationPitchBytes, y);
    const ScaleTap& tap = rows[y];
    const std::uint32_t* upper = RowAt(sourcePixels, sourcePitchBytes, tap.first);
    if (tap.weight < FullWeight) {
      // Rows are mixed before they are scaled across: fewer pixels to mix when enlarging.
      const std::uint32_t* lower = RowAt(sourcePixels, sourcePitchBytes, tap.first + 1);
      for (int x = 0; x < source.width; ++x) mixedRow[x] = Mix(upper[x], lower[x], tap.weight);
      ScaleAcross(mixedRow.data(), out);
    } else if (y > firstRow && rows[y - 1].weight == FullWeight && rows[y - 1].first == tap.first) {
      std::memcpy(out, RowAt(destinationPixels, destinationPitchBytes, y - 1), rowBytes);
    } else {
      ScaleAcross(upper, out);
    }
  }
}

}  // namespace host
