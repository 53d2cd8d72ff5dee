#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// An OPL register log as libadplug's own VGM and DRO players replay it into a chip that logs.
namespace music_test {

struct TimedWrite {
  std::int64_t time;  // in the format's unit: VGM samples at 44,100 Hz, DRO milliseconds
  int reg;
  int value;
};

struct ReplayedLog {
  bool loaded = false;
  std::string type, title;
  std::vector<TimedWrite> writes;
  std::int64_t length = 0;  // when the replay ended, in the same unit
};

ReplayedLog ReplayWithAdplug(const std::filesystem::path& file);

}  // namespace music_test
