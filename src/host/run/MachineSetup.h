#pragma once
#include <optional>

#include "Options.h"
#include "pc/Machine.h"

namespace host {

// The DOS clock at the start: the host's local time of day unless a test fixes it.
pc::TimeOfDay StartTimeOfDay(const std::optional<pc::TimeOfDay>& fixed);

// The machine a front end runs the program on: its clock, the start time, and the time limit.
pc::MachineOptions MachineOptionsFor(const HostOptions& options, pc::ClockKind clock, const pc::TimeOfDay& startTime);

}  // namespace host
