#pragma once
#include <cstdint>
#include <vector>

#include "PictureLayout.h"

namespace host {

// One destination pixel (a column, or a row) of a scaled line: `weight` 256ths of source pixel
// `first`, the rest of pixel `first + 1`. A weight of 256 is a plain copy.
struct ScaleTap {
  int first = 0;
  int weight = 256;
};
constexpr int FullWeight = 256;

// The taps that take a line of `sourceLength` pixels to `destinationLength`. Enlarging, each
// destination pixel is the area-weighted mix of the source pixels it covers, so an exact
// multiple copies every pixel that many times and any other factor blends only the pixels that
// straddle a source boundary. Reducing, a destination pixel mixes the two source pixels nearest
// its centre.
std::vector<ScaleTap> SharpScaleTaps(int sourceLength, int destinationLength);

// Scales 32-bit pixels from one size to another with tables made once per pair of sizes: a sharp
// enlargement that keeps the look of nearest scaling with the aspect of a smooth one. Each byte
// of a pixel is mixed on its own, so any channel order works.
class SharpScaler {
 public:
  SharpScaler(Size source, Size destination);

  Size Source() const { return source; }
  const std::vector<ScaleTap>& Columns() const { return columns; }

  // The destination rows [first, end) that read any of source rows [sourceFirst, sourceEnd).
  struct RowRange {
    int first = 0;
    int end = 0;
  };
  RowRange DestinationRows(int sourceFirst, int sourceEnd) const;

  // Writes destination rows [firstRow, endRow) (all of them with the defaults). Pitches are in
  // bytes from one row's start to the next's. Keeps a scratch row: one call at a time.
  void Scale(const std::uint32_t* sourcePixels, int sourcePitchBytes, std::uint32_t* destinationPixels,
             int destinationPitchBytes, int firstRow = 0, int endRow = -1);

  // The destination columns [first, end) that read any of source columns [sourceFirst, sourceEnd).
  RowRange DestinationColumns(int sourceFirst, int sourceEnd) const;
  // Writes only destination columns `columns` of destination rows `rows`.
  void ScalePart(const std::uint32_t* sourcePixels, int sourcePitchBytes, std::uint32_t* destinationPixels,
                 int destinationPitchBytes, RowRange rows, RowRange columns);

 private:
  void ScaleAcross(const std::uint32_t* in, std::uint32_t* out, RowRange columns) const;

  // For each source pixel s of a line and one past the last: the first destination pixel that
  // reads s or a later one, and the first that reads only later ones.
  struct TapIndex {
    std::vector<int> readingFrom, startingFrom;
  };
  static TapIndex IndexTaps(const std::vector<ScaleTap>& taps, int sourceLength);
  // The destination pixels that read any of [sourceFirst, sourceEnd), looked up.
  static RowRange Reaching(const TapIndex& index, int sourceFirst, int sourceEnd);

  Size source, destination;
  std::vector<ScaleTap> columns, rows;
  TapIndex columnIndex, rowIndex;
  int exactColumnFactor = 0;            // the whole factor across, or 0 when the columns blend
  std::vector<std::uint32_t> mixedRow;  // two source rows mixed, before they are scaled across
};

}  // namespace host
