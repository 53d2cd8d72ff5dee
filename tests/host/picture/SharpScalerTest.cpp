// The sharp scaler: its tables for every picture size a window can have, and its pixels against
// a straightforward area-weighted scaling in floating point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "host/picture/SharpScaler.h"
#include "host/picture/PictureLayout.h"
#include "support/ReferenceScaling.h"

namespace {

// The widths and heights the window scales: graphics 320 x 200, text 720 x 400.
constexpr int SourceWidths[] = {320, 720};
// Each of these lengths is paired with the picture's height, as the widths above are with its
// width; the two axes never mix.
constexpr int SourceHeights[] = {200, 400};

// What a table must hold whatever the lengths: taps inside the source, in order, mixing at most
// two neighbours; enlarging, each source pixel gets the share of the line its area gives it.
void ExpectSoundTaps(int sourceLength, int destinationLength) {
  // The ASSERTs below leave only this function, so after a failed pair of lengths the callers'
  // loops still go on to the next.
  std::vector<host::ScaleTap> taps = host::SharpScaleTaps(sourceLength, destinationLength);
  ASSERT_EQ(static_cast<int>(taps.size()), destinationLength);
  std::vector<long long> share(sourceLength, 0);
  int previous = 0;
  for (const host::ScaleTap& tap : taps) {
    ASSERT_GE(tap.first, previous) << sourceLength << " -> " << destinationLength;
    ASSERT_GT(tap.weight, 0);
    ASSERT_LE(tap.weight, host::FullWeight);
    // A tap of full weight reads only its first pixel, so that one may be the last of the source.
    // With less weight the pixel after it is read too, and must exist.
    ASSERT_LT(tap.first + (tap.weight < host::FullWeight ? 1 : 0), sourceLength);
    share[tap.first] += tap.weight;
    // What the first pixel does not take goes to its neighbour, so every tap hands out exactly
    // FullWeight.
    if (tap.weight < host::FullWeight) share[tap.first + 1] += host::FullWeight - tap.weight;
    previous = tap.first;
  }
  EXPECT_EQ(taps.front().first, 0);
  // With the check before it, this pins both edges of the picture, also when reducing: the first
  // tap starts at source pixel 0 and the last one reads the final source pixel.
  EXPECT_EQ(taps.back().first + (taps.back().weight < host::FullWeight ? 1 : 0), sourceLength - 1);
  // When reducing, a tap still mixes at most two pixels, so some source pixels may be read by none
  // and have no share: 720 to 320 allows at most 640 reads for 720 pixels.
  if (destinationLength < sourceLength) return;
  // All taps together hand out FullWeight times destinationLength, split evenly over the source.
  // For 200 to 720 that is 921.6 each, and source row 0 gets 3 x 256 + 154 = 922.
  double expected = static_cast<double>(host::FullWeight) * destinationLength / sourceLength;
  for (int i = 0; i < sourceLength; ++i) {
    // Each of the (at most two) blended taps at a pixel's edges rounds by half a 256th.
    ASSERT_NEAR(static_cast<double>(share[i]), expected, 1.0)
        << sourceLength << " -> " << destinationLength << " at " << i;
  }
}

void ExpectSoundTables(host::Rect picture) {
  for (int width : SourceWidths) ExpectSoundTaps(width, picture.width);
  for (int height : SourceHeights) ExpectSoundTaps(height, picture.height);
}

TEST(SharpScaler, WholeMultiplesCopyEveryPixelThatManyTimes) {
  struct Case {
    int source, destination;
  };
  // The pair of equal lengths is the factor 1, where the table must be a plain copy.
  for (const Case& c : {Case{320, 960}, Case{320, 320}, Case{200, 800}, Case{720, 1440}, Case{400, 2000}}) {
    std::vector<host::ScaleTap> taps = host::SharpScaleTaps(c.source, c.destination);
    int factor = c.destination / c.source;
    for (int x = 0; x < c.destination; ++x) {
      // The integer division gives the source pixel: at 320 to 960 the factor is 3, so columns 0
      // to 2 read pixel 0 and column 3 reads pixel 1. No column straddles a boundary, so none may
      // blend.
      ASSERT_EQ(taps[x].first, x / factor) << c.source << " -> " << c.destination << " at " << x;
      ASSERT_EQ(taps[x].weight, host::FullWeight) << c.source << " -> " << c.destination << " at " << x;
    }
  }
}

TEST(SharpScaler, TwoHundredRowsTo720AreWholeRowsAndAreaWeightedBlends) {
  std::vector<host::ScaleTap> rows = host::SharpScaleTaps(200, 720);
  // Five source rows make 18 destination rows: 3.6 each, so four rows in 18 straddle a boundary.
  struct Case {
    int row, first, weight;
  };
  // The weight is the part of the destination row that lies before the source boundary, in 256ths.
  // Source row 0 ends at 3.6, so row 3 takes 0.6 x 256 = 153.6, rounded to 154, from it and the
  // rest from row 1; source row 1 ends at 7.2, so row 7 takes 51. At 18 the boundaries meet, and
  // rows 17 and 18 are whole again.
  for (const Case& c :
       {Case{0, 0, 256}, Case{2, 0, 256}, Case{3, 0, 154}, Case{4, 1, 256}, Case{7, 1, 51}, Case{10, 2, 205},
        Case{14, 3, 102}, Case{17, 4, 256}, Case{18, 5, 256}, Case{21, 5, 154}, Case{719, 199, 256}}) {
    EXPECT_EQ(rows[c.row].first, c.first) << c.row;
    EXPECT_EQ(rows[c.row].weight, c.weight) << c.row;
  }
  // The pattern of 18 rows repeats 720 / 18 = 40 times, with 4 blends in each: 160.
  long long blended = std::count_if(rows.begin(), rows.end(), [](host::ScaleTap t) { return t.weight < 256; });
  EXPECT_EQ(blended, 160);
}

TEST(SharpScaler, EveryPictureSizeOfAWindowGetsSoundTables) {
  // Every picture height from the smallest window to a 4K screen, and the widths they come with.
  for (int height = 240; height <= 2160; ++height) {
    ExpectSoundTables(host::PictureRect({3840, height}));
  }
  // Windows of other shapes, whose pictures are letterboxed.
  for (host::Size window : {host::Size{320, 240}, host::Size{641, 479}, host::Size{1000, 500}, host::Size{1366, 768},
                            host::Size{1920, 1080}, host::Size{2560, 1440}, host::Size{3840, 2160}}) {
    ExpectSoundTables(host::PictureRect(window));
  }
}

std::vector<std::uint32_t> RandomPicture(host::Size size, unsigned seed) {
  // A fixed seed gives the same picture on every run, so a failure can be repeated. The generator
  // yields 32 bits, so all four bytes of a pixel vary.
  std::mt19937 random(seed);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size.width) * size.height);
  for (auto& pixel : pixels) pixel = static_cast<std::uint32_t>(random());
  return pixels;
}

// 32-bit pixels seen as the four bytes they are in memory.
host::RgbaImage AsBytes(const std::vector<std::uint32_t>& pixels, host::Size size) {
  host::RgbaImage image;
  // Resize comes before the copy, which takes its length from the image's buffer; the pixels must
  // therefore hold at least the given size.
  image.Resize(size.width, size.height);
  std::memcpy(image.rgba.data(), pixels.data(), image.rgba.size());
  return image;
}

TEST(SharpScaler, EnlargedPixelsAreTheAreaWeightedMixWithinALevel) {
  struct Case {
    host::Size source, destination;
  };
  // Every case enlarges both ways, since a mix of two neighbours cannot equal an area average that
  // spans more of them. The first has a whole factor across (3) and blends only down (3.6); the
  // others blend in both directions.
  for (const Case& c : {Case{{320, 200}, {960, 720}}, Case{{720, 400}, {960, 720}}, Case{{320, 200}, {1000, 750}},
                        Case{{17, 5}, {40, 13}}}) {
    std::vector<std::uint32_t> in = RandomPicture(c.source, 7);
    host::SharpScaler scaler(c.source, c.destination);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(c.destination.width) * c.destination.height);
    // Pitches are in bytes, hence the 4 for each 32-bit pixel.
    scaler.Scale(in.data(), c.source.width * 4, out.data(), c.destination.width * 4);
    host::RgbaImage expected =
        testing_support::AreaScaled(AsBytes(in, c.source), c.destination.width, c.destination.height);
    // A weight rounded to 256ths is off by up to half a 256th, which moves a byte by up to about
    // half a level in each direction of scaling; an exact match cannot be asked for.
    EXPECT_LE(testing_support::LargestDifference(AsBytes(out, c.destination), expected), 1)
        << c.source.width << "x" << c.source.height << " -> " << c.destination.width << "x" << c.destination.height;
  }
}

TEST(SharpScaler, ARangeWritesOnlyItsPixelsAndPitchesLeaveThePaddingAlone) {
  struct Case {
    host::Size destination;
    host::SharpScaler::RowRange rows, columns;
  };
  // The ranges are half-open. The third case is a single row, 3, which blends source rows 0 and 1,
  // and the last one is the bottom right corner.
  for (const Case& c : {Case{{1000, 750}, {101, 333}, {0, 1000}}, Case{{1000, 750}, {0, 750}, {17, 403}},
                        Case{{960, 720}, {3, 4}, {300, 303}}, Case{{960, 720}, {700, 720}, {955, 960}}}) {
    host::Size source{320, 200};
    std::vector<std::uint32_t> in(static_cast<std::size_t>(source.width + 7) * source.height);
    std::mt19937 random(3);
    for (auto& pixel : in) pixel = static_cast<std::uint32_t>(random());
    host::SharpScaler scaler(source, c.destination);
    int pitch = c.destination.width + 5;
    constexpr std::uint32_t Untouched = 0x12345678;
    std::vector<std::uint32_t> whole(static_cast<std::size_t>(pitch) * c.destination.height, Untouched);
    // Copied before anything is scaled, so that it still holds the marker everywhere.
    std::vector<std::uint32_t> part = whole;
    scaler.Scale(in.data(), (source.width + 7) * 4, whole.data(), pitch * 4);
    // Ranges over the full width go through Scale's own row arguments, the narrower ones through
    // ScalePart, so both ways are held to the same result.
    if (c.columns.first == 0 && c.columns.end == c.destination.width) {
      scaler.Scale(in.data(), (source.width + 7) * 4, part.data(), pitch * 4, c.rows.first, c.rows.end);
    } else {
      scaler.ScalePart(in.data(), (source.width + 7) * 4, part.data(), pitch * 4, c.rows, c.columns);
    }
    for (int y = 0; y < c.destination.height; ++y) {
      // Runs to the pitch, not the width, to take in the five padding pixels of each row. No
      // column range goes past the width, so the marker is expected there.
      for (int x = 0; x < pitch; ++x) {
        std::uint32_t value = part[static_cast<std::size_t>(y) * pitch + x];
        bool inside = x >= c.columns.first && x < c.columns.end && y >= c.rows.first && y < c.rows.end;
        // Inside the range the pixel must equal that of the full scaling, so a part may not blend
        // differently at its edges.
        ASSERT_EQ(value, inside ? whole[static_cast<std::size_t>(y) * pitch + x] : Untouched) << x << "," << y;
      }
    }
  }
}

TEST(SharpScaler, TheColumnsNamedForSourceColumnsAreThoseThatReadThem) {
  // Enlarging with blends, by a whole factor, and reducing (where some columns are read by none).
  for (auto [source, destination] : {std::pair{720, 960}, std::pair{320, 960}, std::pair{720, 320}}) {
    host::SharpScaler scaler({source, 1}, {destination, 1});
    // For a source of 320 columns, 359 lies past the end: no tap reads it, and the range returned
    // must cover no destination column.
    for (auto [first, end] : {std::pair{0, 1}, std::pair{1, 2}, std::pair{2, 3}, std::pair{3, 4}, std::pair{359, 360},
                              std::pair{source - 1, source}, std::pair{5, 40}, std::pair{0, source}}) {
      host::SharpScaler::RowRange reach = scaler.DestinationColumns(first, end);
      for (int x = 0; x < destination; ++x) {
        const host::ScaleTap& tap = scaler.Columns()[x];
        auto within = [&](int column) { return column >= first && column < end; };
        bool reads = within(tap.first) || (tap.weight < host::FullWeight && within(tap.first + 1));
        // Equality holds the range to both sides: it may neither miss a reading column nor include
        // an idle one. At 720 to 960, source column 1 covers 1.33 to 2.67, so columns 1 and 2 read
        // it and the range is 1 to 3, end excluded.
        ASSERT_EQ(reads, x >= reach.first && x < reach.end)
            << source << " to " << destination << ": " << first << ".." << end << " at " << x;
      }
    }
    // No source columns at all must give an end of 0, not merely some empty range.
    EXPECT_EQ(scaler.DestinationColumns(100, 100).end, 0);
  }
}

TEST(SharpScaler, AChangedSourceRowChangesOnlyTheDestinationRowsNamedForIt) {
  for (host::Size destination : {host::Size{960, 720}, host::Size{1440, 1080}, host::Size{320, 240}}) {
    host::Size source{720, 400};
    host::SharpScaler scaler(source, destination);
    std::vector<std::uint32_t> in = RandomPicture(source, 11);
    std::vector<std::uint32_t> before(static_cast<std::size_t>(destination.width) * destination.height);
    std::vector<std::uint32_t> after = before;
    scaler.Scale(in.data(), source.width * 4, before.data(), destination.width * 4);
    for (int changed : {0, 1, 57, 200, 399}) {
      std::vector<std::uint32_t> edited = in;
      // Flipping the top bit moves every byte by 128, enough to show even where the row has only a
      // small share in a blend.
      for (int x = 0; x < source.width; ++x) edited[static_cast<std::size_t>(changed) * source.width + x] ^= 0x80808080;
      scaler.Scale(edited.data(), source.width * 4, after.data(), destination.width * 4);
      host::SharpScaler::RowRange rows = scaler.DestinationRows(changed, changed + 1);
      // The iterators at the end of this loop need first before end. It must hold for the
      // reduction to 240 rows too, where each row tried here is still read.
      ASSERT_LT(rows.first, rows.end) << changed;
      for (int y = 0; y < destination.height; ++y) {
        bool same = std::equal(before.begin() + static_cast<std::ptrdiff_t>(y) * destination.width,
                               before.begin() + static_cast<std::ptrdiff_t>(y + 1) * destination.width,
                               after.begin() + static_cast<std::ptrdiff_t>(y) * destination.width);
        if (y < rows.first || y >= rows.end) {
          ASSERT_TRUE(same) << "row " << y << " changed with source row " << changed;
        }
      }
      // Asks only that something in the named rows changed, not that each of them did.
      EXPECT_FALSE(std::equal(before.begin() + static_cast<std::ptrdiff_t>(rows.first) * destination.width,
                              before.begin() + static_cast<std::ptrdiff_t>(rows.end) * destination.width,
                              after.begin() + static_cast<std::ptrdiff_t>(rows.first) * destination.width))
          << changed;
    }
  }
}

}  // namespace
