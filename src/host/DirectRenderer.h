#pragma once
#include <array>
#include <cstdint>

#include "pc/Frame.h"

namespace host {

// The colours of one frame as 32-bit pixels of some format, resolved once per frame.
using GraphicsColours = std::array<std::uint32_t, 256>;  // by palette index
using TextColours = std::array<std::uint32_t, 16>;       // by attribute colour

// What RenderFrame draws, written straight as 32-bit pixels in the caller's format: 320 x 200 in
// graphics mode, 720 x 400 in text mode. `pitchBytes` goes from one row's start to the next's.
void RenderGraphicsInto(const pc::Frame& frame, const GraphicsColours& colours, std::uint32_t* pixels, int pitchBytes);
void RenderTextInto(const pc::Frame& frame, const TextColours& colours, std::uint32_t* pixels, int pitchBytes);

}  // namespace host
