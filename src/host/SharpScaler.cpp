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
  for (auto& row : scratch) row.resize(static_cast<std::size_t>(std::max(destination.width, 0)));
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

const std::uint32_t* SharpScaler::ScaledRow(const std::uint32_t* sourcePixels, int sourcePitchBytes, int sourceRow) {
  for (int i = 0; i < 2; ++i) {
    if (scratchRow[i] != sourceRow) continue;
    nextScratch = i ^ 1;  // the row in use now must outlive the next one made
    return scratch[i].data();
  }
  int slot = nextScratch;
  nextScratch ^= 1;
  scratchRow[slot] = sourceRow;
  const std::uint32_t* in = RowAt(sourcePixels, sourcePitchBytes, sourceRow);
  std::uint32_t* out = scratch[slot].data();
  if (exactColumnFactor > 0) {
    for (int x = 0; x < source.width; ++x) {
      std::fill_n(out + static_cast<std::ptrdiff_t>(x) * exactColumnFactor, exactColumnFactor, in[x]);
    }
  } else {
    for (int x = 0; x < destination.width; ++x) {
      const ScaleTap& tap = columns[x];
      out[x] = tap.weight == FullWeight ? in[tap.first] : Mix(in[tap.first], in[tap.first + 1], tap.weight);
    }
  }
  return out;
}

void SharpScaler::Scale(const std::uint32_t* sourcePixels, int sourcePitchBytes, std::uint32_t* destinationPixels,
                        int destinationPitchBytes, int firstRow, int endRow) {
  if (source.width <= 0 || source.height <= 0) return;
  if (endRow < 0 || endRow > destination.height) endRow = destination.height;
  firstRow = std::max(firstRow, 0);
  scratchRow[0] = scratchRow[1] = -1;  // another call may bring another picture
  for (int y = firstRow; y < endRow; ++y) {
    std::uint32_t* out = RowAt(destinationPixels, destinationPitchBytes, y);
    const ScaleTap& tap = rows[y];
    const std::uint32_t* upper = ScaledRow(sourcePixels, sourcePitchBytes, tap.first);
    if (tap.weight == FullWeight) {
      std::memcpy(out, upper, static_cast<std::size_t>(destination.width) * sizeof(std::uint32_t));
      continue;
    }
    const std::uint32_t* lower = ScaledRow(sourcePixels, sourcePitchBytes, tap.first + 1);
    for (int x = 0; x < destination.width; ++x) out[x] = Mix(upper[x], lower[x], tap.weight);
  }
}

}  // namespace host
