#include <array>

#include "CaptureName.h"
#include "OplLog.h"
#include "hsc/OplRegisters.h"

namespace host {

namespace {
constexpr std::uint8_t FastestRelease = 0x0F;
}  // namespace

std::optional<OplLogFormat> OplLogFormatFor(const std::filesystem::path& path) {
  std::string extension = FormatExtension(path);
  if (extension == ".vgm") return OplLogFormat::Vgm;
  if (extension == ".dro") return OplLogFormat::Dro;
  return std::nullopt;
}

std::vector<pc::OplWrite> WritesOf(std::span<const pc::OplWrite> log, std::int64_t endSample) {
  std::vector<pc::OplWrite> writes;
  std::array<std::uint8_t, 256> held{};  // what each register holds; all 0 at power-on
  bool touched = false;                  // written since the chip was last in its power-on state
  for (const pc::OplWrite& entry : log) {
    if (entry.sample >= endSample) break;
    if (!entry.reset) {
      writes.push_back(entry);
      held[entry.reg] = entry.value;
      touched = true;
      continue;
    }
    if (!touched) continue;
    // Registers set to 0 stop no voice that is still releasing: its release rate 0 holds it.
    for (std::uint8_t modulator : hsc::opl::ModulatorOffsets) {
      for (std::uint8_t op : {modulator, static_cast<std::uint8_t>(modulator + hsc::opl::CarrierDistance)}) {
        std::uint8_t reg = hsc::opl::SustainRelease + op;
        writes.push_back({entry.sample, reg, FastestRelease, false});
        held[reg] = FastestRelease;
      }
    }
    for (int reg = 0; reg < 256; ++reg) {
      if (held[reg] == 0 || (reg & hsc::opl::OperatorGroupBits) == hsc::opl::SustainRelease) continue;
      writes.push_back({entry.sample, static_cast<std::uint8_t>(reg), 0, false});
      held[reg] = 0;
    }
    touched = false;
  }
  return writes;
}

}  // namespace host
