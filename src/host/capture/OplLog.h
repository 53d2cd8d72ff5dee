#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "pc/Opl2Chip.h"

// OPL2 register logs as chip-music players read them: every write the program made, at its time.
namespace host {

enum class OplLogFormat {
  Vgm,  // VGM 1.51: YM3812 at 3,579,545 Hz, waits in samples at 44,100 Hz, a GD3 tag
  Dro,  // DRO 2.0: OPL2, delays in milliseconds
};

// The format a capture name asks for (.vgm, .dro, vgm:-, dro:-; CaptureName.h), or none.
std::optional<OplLogFormat> OplLogFormatFor(const std::filesystem::path& path);

// The chip's log as writes alone, up to (not including) `endSample`. A reset of the whole chip
// becomes writes that silence it: every operator's release at its fastest, then 0 into every
// other register that held something else.
std::vector<pc::OplWrite> WritesOf(std::span<const pc::OplWrite> log, std::int64_t endSample);

// Whole files; `writes` as WritesOf gives them, `endSample` the length in chip samples (49,716 Hz).
std::vector<std::uint8_t> EncodeVgm(std::span<const pc::OplWrite> writes, std::int64_t endSample,
                                    std::string_view title);
std::vector<std::uint8_t> EncodeDro(std::span<const pc::OplWrite> writes, std::int64_t endSample);

// The song's name in the logs' tags.
constexpr std::string_view SongTitle = "NiGHT FeRRY";

}  // namespace host
