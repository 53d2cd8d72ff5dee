#pragma once
#include <array>
#include <cstdint>

#include "pc/Frame.h"

namespace host {

// The colours of one frame as 32-bit pixels of some format, resolved once per frame.
using GraphicsColours = std::array<std::uint32_t, 256>;  // by palette index
using TextColours = std::array<std::uint32_t, 16>;       // by attribute colour

constexpr int TextCellWidth = 9;
constexpr int TextCellHeight = 16;
constexpr int TextImageWidth = pc::TextColumns * TextCellWidth;
constexpr int TextImageHeight = pc::TextRows * TextCellHeight;

// What RenderFrame draws, written straight as 32-bit pixels in the caller's format: 320 x 200 in
// graphics mode, 720 x 400 in text mode; only rows [firstRow, endRow) (all of them with the
// defaults). `pitchBytes` goes from one row's start to the next's.
void RenderGraphicsInto(const pc::Frame& frame, const GraphicsColours& colours, std::uint32_t* pixels, int pitchBytes,
                        int firstRow = 0, int endRow = pc::GraphicsHeight);
void RenderTextInto(const pc::Frame& frame, const TextColours& colours, std::uint32_t* pixels, int pitchBytes,
                    int firstRow = 0, int endRow = TextImageHeight);

}  // namespace host
