#pragma once
#include <cstdint>

#include "Time.h"

// How long a DOS file call keeps the program waiting on the hard disk: an IDE drive of the
// early 1990s (40 to 200 MB, voice-coil heads, a nominal 3,600 rpm). Every call that reaches
// the disk (create, open, close, delete, each read and write) first waits for the heads to
// reach the track and the sector to come round, then moves its bytes at the rate DOS
// sustained through the BIOS and the drive's small buffer. A seek only moves DOS's file pointer
// and costs nothing.
namespace pc::disk_time {

constexpr Nanoseconds AverageSeekNs = 16'000'000;  // the data sheets give 16 to 19 ms
// Half a turn at 3,600 rpm, on average, before the sector comes under the head.
constexpr Nanoseconds RotationalLatencyNs = 60 * NanosecondsPerSecond / 3'600 / 2;
constexpr std::int64_t BytesPerSecond = 600'000;  // sustained through DOS

constexpr Nanoseconds CallTime(std::int64_t bytes) {
  return AverageSeekNs + RotationalLatencyNs + ScaleExactly(bytes, NanosecondsPerSecond, BytesPerSecond);
}

}  // namespace pc::disk_time
