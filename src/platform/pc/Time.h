#pragma once
#include <cstdint>

namespace pc {

// One clock for the whole machine, counted in nanoseconds since power-on.
using Nanoseconds = std::int64_t;

constexpr Nanoseconds NanosecondsPerSecond = 1'000'000'000;
constexpr Nanoseconds NeverNs = INT64_MAX;

// The DOS clock's reading, as INT 21h function 2Ch gives it.
struct TimeOfDay {
  int hours = 0, minutes = 0, seconds = 0, hundredths = 0;
};

// count * numerator / denominator, rounded toward zero, as the exact product gives it wherever
// the result fits: event times are computed from their index rather than accumulated, so no
// rounding error builds up over a long run. The count is split at a multiple of the denominator,
// so 64 bits hold every step as long as numerator * denominator does (reduce the fraction first
// where it would not); a 128-bit product would cost a library call in wasm.
constexpr std::int64_t ScaleExactly(std::int64_t count, std::int64_t numerator, std::int64_t denominator) {
  return count / denominator * numerator + count % denominator * numerator / denominator;
}

// Smallest count >= 0 whose ScaleExactly(count, numerator, denominator) >= value: the rounded-up
// value * denominator / numerator, split as ScaleExactly splits; 0 for a value <= 0.
// numerator * (denominator + 1) must fit in 64 bits.
constexpr std::int64_t FirstCountAtOrAfter(std::int64_t value, std::int64_t numerator, std::int64_t denominator) {
  if (value <= 0) return 0;
  return value / numerator * denominator + (value % numerator * denominator + numerator - 1) / numerator;
}

// The BIOS timer: the 8253's 1,193,182 Hz input divided by 65,536.
constexpr std::int64_t TimerInputHz = 1'193'182;
constexpr std::int64_t TimerDivisor = 65'536;

// The OPL2 runs at 3.579545 MHz / 72.
constexpr std::int64_t OplSampleRate = 49'716;

// The timer tick n falls on sample floor(n * 65536 * 49716 / 1193182), so ticks land on exact
// sample positions in every front end and the music is the same to the sample.
constexpr std::int64_t TickSample(std::int64_t tick) {
  return ScaleExactly(tick, TimerDivisor * OplSampleRate, TimerInputHz);
}
constexpr Nanoseconds SampleTime(std::int64_t sample) {
  return ScaleExactly(sample, NanosecondsPerSecond, OplSampleRate);
}
constexpr std::int64_t SamplesBefore(Nanoseconds time) {
  return FirstCountAtOrAfter(time, NanosecondsPerSecond, OplSampleRate);
}

}  // namespace pc
