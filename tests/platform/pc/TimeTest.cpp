// The timeline's arithmetic in 64 bits against the exact 128-bit product: the same instants to
// the nanosecond for every fraction the machine uses, from the start to far beyond any run.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "pc/Time.h"
#include "pc/Vga.h"

namespace {

std::int64_t Exact(std::int64_t count, std::int64_t numerator, std::int64_t denominator) {
  return static_cast<std::int64_t>(static_cast<__int128>(count) * numerator / denominator);
}

// The largest count whose scaled result fits.
std::int64_t LargestCount(std::int64_t numerator, std::int64_t denominator) {
  return static_cast<std::int64_t>(static_cast<__int128>(std::numeric_limits<std::int64_t>::max()) * denominator /
                                   numerator);
}

// Counts worth trying for a fraction: the small ones, those around multiples of the
// denominator, and random ones up to the largest.
std::vector<std::int64_t> CountsFor(std::int64_t numerator, std::int64_t denominator) {
  std::vector<std::int64_t> counts{0, 1, 2, denominator - 1, denominator, denominator + 1, 7 * denominator - 1};
  const std::int64_t largest = LargestCount(numerator, denominator);
  counts.push_back(largest);
  counts.push_back(largest / denominator * denominator);
  std::mt19937_64 random(numerator ^ denominator);
  for (int n = 0; n < 2000; ++n)
    counts.push_back(static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(largest)));
  return counts;
}

struct Fraction {
  const char* what;
  std::int64_t numerator, denominator;
};

const Fraction Fractions[] = {
    {"timer tick to sample", pc::TimerDivisor* pc::OplSampleRate, pc::TimerInputHz},
    {"sample to nanoseconds", pc::NanosecondsPerSecond, pc::OplSampleRate},
    {"graphics refresh, reduced", 800 * 449 * pc::NanosecondsPerSecond / 25'000, 25'175'000 / 25'000},
    {"text refresh, reduced", 900 * 449 * pc::NanosecondsPerSecond / 2'000, 28'322'000 / 2'000},
    {"disk bytes to nanoseconds", pc::NanosecondsPerSecond, 600'000},
};

TEST(Time, ScaleExactlyIsTheExactProductRoundedTowardZero) {
  for (const Fraction& fraction : Fractions) {
    for (std::int64_t count : CountsFor(fraction.numerator, fraction.denominator)) {
      ASSERT_EQ(pc::ScaleExactly(count, fraction.numerator, fraction.denominator),
                Exact(count, fraction.numerator, fraction.denominator))
          << fraction.what << ", count " << count;
      ASSERT_EQ(pc::ScaleExactly(-count, fraction.numerator, fraction.denominator),
                Exact(-count, fraction.numerator, fraction.denominator))
          << fraction.what << ", count " << -count;
    }
  }
}

TEST(Time, FirstCountAtOrAfterIsTheSmallestCountThatReachesTheValue) {
  for (const Fraction& fraction : Fractions) {
    // The values are results of the scale and their neighbours, where rounding decides.
    for (std::int64_t count : CountsFor(fraction.numerator, fraction.denominator)) {
      if (count == 0 || count == LargestCount(fraction.numerator, fraction.denominator)) continue;
      const std::int64_t scaled = Exact(count, fraction.numerator, fraction.denominator);
      for (std::int64_t value : {scaled - 1, scaled, scaled + 1}) {
        if (value <= 0) continue;
        const std::int64_t first = pc::FirstCountAtOrAfter(value, fraction.numerator, fraction.denominator);
        ASSERT_GE(Exact(first, fraction.numerator, fraction.denominator), value) << fraction.what << ", " << value;
        ASSERT_LT(Exact(first - 1, fraction.numerator, fraction.denominator), value) << fraction.what << ", " << value;
      }
    }
    EXPECT_EQ(pc::FirstCountAtOrAfter(0, fraction.numerator, fraction.denominator), 0) << fraction.what;
    EXPECT_EQ(pc::FirstCountAtOrAfter(-5, fraction.numerator, fraction.denominator), 0) << fraction.what;
  }
}

// Refresh n falls at n * dots per frame / dot clock, in either mode, however far from power-on.
TEST(Time, RefreshesFallOnTheExactDotClockInstants) {
  struct Mode {
    pc::VideoMode mode;
    std::int64_t dotsPerFrame, clockHz;
  };
  for (Mode mode : {Mode{pc::VideoMode::Text80x25, 900 * 449, 28'322'000},
                    Mode{pc::VideoMode::Graphics320x200, 800 * 449, 25'175'000}}) {
    pc::Vga vga;
    vga.SetMode(mode.mode, 0);
    for (std::int64_t refresh :
         {std::int64_t{0}, std::int64_t{1}, std::int64_t{1006}, std::int64_t{1007}, std::int64_t{14'161},
          std::int64_t{70 * 3600}, std::int64_t{70} * 3600 * 24 * 365 * 100}) {
      const std::int64_t time = Exact(refresh, mode.dotsPerFrame * pc::NanosecondsPerSecond, mode.clockHz);
      ASSERT_EQ(vga.RefreshTime(static_cast<std::uint64_t>(refresh)), time) << refresh;
      EXPECT_EQ(vga.FirstRefreshAtOrAfter(time), static_cast<std::uint64_t>(refresh)) << refresh;
      EXPECT_EQ(vga.FirstRefreshAtOrAfter(time + 1), static_cast<std::uint64_t>(refresh + 1)) << refresh;
    }
  }
}

}  // namespace
