/*
 * Feeds register writes to the emulator core and counts the frames rendered, so that each logged
 * write or reset is stamped with its place in the output.
 */
#include "Opl2Chip.h"

#include <adplug/nemuopl.h>

#include <algorithm>

#include "Time.h"

namespace pc {

Opl2Chip::Opl2Chip() : core(std::make_unique<CNemuopl>(static_cast<int>(OplSampleRate))) { core->init(); }

Opl2Chip::~Opl2Chip() = default;

void Opl2Chip::WriteData(std::uint8_t value) {
  core->write(index, value);
  written = true;
  // Stamped with the count so far: a write after Render has counted 100 frames carries sample 100,
  // the next one out.
  if (logging) log.push_back({samplesRendered, index, value, false});
}

std::uint8_t Opl2Chip::ReadStatus() const {
  // Neither timer is ever started, so no flag is raised.
  return 0x06;
}

void Opl2Chip::Reset() {
  core->init();
  written = false;
  if (logging) log.push_back({samplesRendered, 0, 0, true});
}

void Opl2Chip::Render(std::int16_t* stereo, int frames) {
  if (stereo != nullptr && frames > 0) {
    if (written) {
      core->update(stereo, frames);
    } else {
      std::fill_n(stereo, static_cast<std::size_t>(frames) * 2, std::int16_t{0});
    }
  }
  samplesRendered += frames;
}

}  // namespace pc
