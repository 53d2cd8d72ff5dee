#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "Arguments.h"
#include "pc/Machine.h"
#include "pc/CurrentMachine.h"

namespace hsc_tool {

// The module's bytes; BadArgument, before anything is read, when the path is not a plain file or
// is larger than any module; after it, when the file is too short to be one.
std::vector<std::uint8_t> ReadModule(const std::string& path);

// The chip sample at which the length ends: the first sample of the tick that begins the pass
// after the last, or the time. BadArgument when the song does not come back to its start.
std::int64_t EndSample(std::span<const std::uint8_t> module, const Length& length, const std::string& file);

// Plays the module from its start on the machine's emulated clock: the chip renders up to
// `endSample`, and no tick at or after it runs. The player is stopped afterwards.
void PlayUntil(pc::Machine& machine, std::span<const std::uint8_t> module, std::int64_t endSample);

}  // namespace hsc_tool
