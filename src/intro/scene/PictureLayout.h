#pragma once
#include <cstddef>
#include <cstdint>

// The scene's picture and what the scene does with it: numbers only, so that the tool that
// makes the picture (tools/scene-picture) takes them from here.
namespace scene {

// The picture in its RIX3 layout: a 10-byte header, the 768-byte palette, then the pixels.
constexpr int PictureWidth = 320;
constexpr int PictureHeight = 200;
constexpr std::size_t PictureHeaderSize = 10;
constexpr std::size_t PicturePaletteOffset = PictureHeaderSize;
constexpr std::size_t PicturePaletteSize = 768;
constexpr std::size_t PicturePixelsOffset = PicturePaletteOffset + PicturePaletteSize;
constexpr std::size_t PicturePixelCount = PictureWidth * PictureHeight;
constexpr std::size_t PictureSize = PicturePixelsOffset + PicturePixelCount;
static_assert(PictureSize == 64'778, "the RIX3 block of a 320 x 200 picture");

// The screen's composed area is columns 0..299; the buffer has one column more that is never shown.
constexpr int ComposedWidth = 300;
constexpr int WorkWidth = ComposedWidth + 1;
constexpr int WorkHeight = PictureHeight;
// The side-text column, screen columns 300..319, kept from frame to frame.
constexpr int SideColumn = ComposedWidth;

// The colour the frame loop redefines every frame and the side text is drawn in; the set-up
// replaces the picture's pixels of it by their neighbours.
constexpr std::uint8_t CycledColour = 7;

// The set-up scrolls the picture up by this many rows, then clears the rows from
// FirstClearedRow down in the composed columns, which covers the rows the scroll left as they were.
constexpr int ScrolledRows = 13;
constexpr int FirstClearedRow = 184;
static_assert(FirstClearedRow <= PictureHeight - ScrolledRows);
// Every frame refills the buffer's columns 0..288 from the picture; 289..300 stay 0.
constexpr int RefilledWidth = 289;
static_assert(RefilledWidth <= ComposedWidth);

}  // namespace scene
