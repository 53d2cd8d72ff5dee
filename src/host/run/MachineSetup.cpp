/*
 * Settles the start time and the time limit that a front end hands to the machine; a fixed time
 * replaces the host's clock altogether.
 */
#include "MachineSetup.h"

#include <chrono>
#include <ctime>

namespace host {

pc::TimeOfDay StartTimeOfDay(const std::optional<pc::TimeOfDay>& fixed) {
  if (fixed) return *fixed;
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  // The part below the second comes from the same reading of the clock as the other fields: 250 ms
  // left over become 25 hundredths.
  auto sinceSecond = now - std::chrono::system_clock::from_time_t(seconds);
  pc::TimeOfDay time;
  time.hours = local.tm_hour;
  time.minutes = local.tm_min;
  time.seconds = local.tm_sec;
  time.hundredths = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceSecond).count() / 10);
  return time;
}

pc::MachineOptions MachineOptionsFor(const HostOptions& options, pc::ClockKind clock, const pc::TimeOfDay& startTime) {
  pc::MachineOptions machineOptions;
  machineOptions.clock = clock;
  machineOptions.startTime = startTime;
  machineOptions.limit = options.until.value_or(pc::NeverNs);
  return machineOptions;
}

}  // namespace host
