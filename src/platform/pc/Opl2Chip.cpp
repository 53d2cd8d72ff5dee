#include "Opl2Chip.h"

#include <adplug/nemuopl.h>

#include <algorithm>
#include <utility>

namespace pc {

Opl2Chip::Opl2Chip() : core(std::make_unique<CNemuopl>(static_cast<int>(49'716))) { core->init(); }

Opl2Chip::~Opl2Chip() = default;

void Opl2Chip::WriteIndex(std::uint8_t newIndex) {
  std::lock_guard lock(mutex);
  index = newIndex;
}

void Opl2Chip::WriteData(std::uint8_t value) {
  std::lock_guard lock(mutex);
  core->write(index, value);
  written = true;
  if (logging) log.push_back({samplesRendered, index, value, false});
}

std::uint8_t Opl2Chip::ReadStatus() const {
  // Neither timer is ever started, so no flag is raised.
  return 0x06;
}

void Opl2Chip::Reset() {
  std::lock_guard lock(mutex);
  core->init();
  written = false;
  if (logging) log.push_back({samplesRendered, 0, 0, true});
}

void Opl2Chip::Render(std::int16_t* stereo, int frames) {
  std::lock_guard lock(mutex);
  if (stereo != nullptr && frames > 0) {
    if (written) {
      core->update(stereo, frames);
    } else {
      std::fill_n(stereo, static_cast<std::size_t>(frames) * 2, std::int16_t{0});
    }
  }
  samplesRendered += frames;
}

std::int64_t Opl2Chip::SamplesRendered() const {
  std::lock_guard lock(mutex);
  return samplesRendered;
}

bool Opl2Chip::Silent() const {
  std::lock_guard lock(mutex);
  return !written;
}

void Opl2Chip::EnableLog(bool enabled) {
  std::lock_guard lock(mutex);
  logging = enabled;
}

std::vector<OplWrite> Opl2Chip::TakeLog() {
  std::lock_guard lock(mutex);
  return std::exchange(log, {});
}

}  // namespace pc
