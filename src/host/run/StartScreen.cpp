#include "StartScreen.h"

#include <chrono>
#include <ctime>
#include <string_view>

namespace host {

namespace {
constexpr std::string_view DosPrompt = "C:\\>NIGHTFRY";

void SetCursor(pc::Machine& machine, int column, int row) {
  pc::Registers registers;
  registers.ah = 0x02;
  registers.dl = static_cast<std::uint8_t>(column - 1);
  registers.dh = static_cast<std::uint8_t>(row - 1);
  machine.Interrupt(0x10, registers);
}
}  // namespace

void PrepareStartScreen(pc::Machine& machine, const std::optional<StartCursor>& cursor) {
  if (cursor) {
    SetCursor(machine, cursor->column, cursor->row);
    return;
  }
  for (std::size_t i = 0; i < DosPrompt.size(); ++i) {
    machine.Video().Memory(pc::Vga::TextBase + static_cast<std::uint32_t>(i * 2)) =
        static_cast<std::uint8_t>(DosPrompt[i]);
  }
  SetCursor(machine, 1, 2);
}

pc::TimeOfDay StartTimeOfDay(const std::optional<pc::TimeOfDay>& fixed) {
  if (fixed) return *fixed;
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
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
