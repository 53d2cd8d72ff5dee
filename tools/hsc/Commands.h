#pragma once
#include <cstdint>
#include <span>

#include "Arguments.h"
#include "pc/Machine.h"

// The tool's commands; each returns the process's exit code or throws (BadArgument: 2, any
// other std::exception: 1).
namespace hsc_tool {

using ModuleBytes = std::span<const std::uint8_t>;

// "init" where the chip is reset, "RR <- VV" per write (hex), "tick" after each tick's writes.
int Trace(pc::Machine& machine, ModuleBytes module, long ticks);
// 16-bit stereo WAV at the chosen rate; with stems, one more WAV per voice.
int Render(pc::Machine& machine, ModuleBytes module, const Arguments& arguments);
// The register log as VGM or DRO.
int Export(pc::Machine& machine, ModuleBytes module, const Arguments& arguments);
// Through the sound device on the real clock, with a status line.
int Play(ModuleBytes module, const Arguments& arguments);

}  // namespace hsc_tool
