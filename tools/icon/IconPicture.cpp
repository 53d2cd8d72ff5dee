/*
 * Decodes a RIX3 picture to RGBA and scales a fixed part of it to a square icon.
 * DecodeScenePicture checks size and header before it touches a pixel, then looks each pixel's
 * index up in the file's own palette. MakeIcon expects a picture of that full size, as its cut has
 * fixed coordinates that it does not compare with the image.
 */
#include "IconPicture.h"

#include <stdexcept>

#include "host/picture/Renderer.h"
#include "host/picture/SharpScaler.h"
#include "scene/PictureLayout.h"

namespace icon {

namespace {

// Columns 14..229 and rows 20..199 of the picture: the ferry, its lights and its reflection.
// 216 columns of 5 and 180 rows of 6 make the same length on the screen.
constexpr int CutLeft = 14, CutTop = 20, CutWidth = 216, CutHeight = 180;
static_assert(CutWidth * 5 == CutHeight * 6, "square on a 4:3 screen");
// The cut ends at column 14 + 216 = 230 and row 20 + 180 = 200, which is the picture's bottom
// edge.
static_assert(CutLeft + CutWidth <= scene::PictureWidth && CutTop + CutHeight <= scene::PictureHeight);

// Low byte first: 0x40, 0x01 give 0x40 | 0x100 = 320.
unsigned Word(std::span<const std::uint8_t> bytes, std::size_t at) { return bytes[at] | bytes[at + 1] << 8; }

}  // namespace

host::RgbaImage DecodeScenePicture(std::span<const std::uint8_t> rix) {
  // The size is compared first, so the header bytes read after it are sure to exist.
  if (rix.size() != scene::PictureSize || rix[0] != 'R' || rix[1] != 'I' || rix[2] != 'X' || rix[3] != '3') {
    throw std::runtime_error("not a RIX3 picture of " + std::to_string(scene::PictureSize) + " bytes");
  }
  if (Word(rix, 4) != scene::PictureWidth || Word(rix, 6) != scene::PictureHeight || rix[8] != 0xAF || rix[9] != 0) {
    throw std::runtime_error("not a plain 320 x 200 RIX3 picture with a VGA palette");
  }
  host::RgbaImage picture;
  picture.Resize(scene::PictureWidth, scene::PictureHeight);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      std::size_t colour = rix[scene::PicturePixelsOffset + static_cast<std::size_t>(y) * picture.width + x];
      // Three bytes per entry: colour 10 starts 30 bytes into the palette.
      const std::uint8_t* dac = &rix[scene::PicturePaletteOffset + colour * 3];
      std::uint8_t* pixel = picture.Pixel(x, y);
      for (int channel = 0; channel < 3; ++channel) pixel[channel] = host::DacToByte(dac[channel]);
      pixel[3] = 0xFF;
    }
  }
  return picture;
}

host::RgbaImage MakeIcon(const host::RgbaImage& picture, int side) {
  host::SharpScaler scaler({CutWidth, CutHeight}, {side, side});
  host::RgbaImage icon;
  icon.Resize(side, side);
  const auto* cut = reinterpret_cast<const std::uint32_t*>(picture.Pixel(CutLeft, CutTop));
  // The source stride is the whole picture's row, not the cut's, so each step down lands in the
  // cut's first column again.
  scaler.Scale(cut, picture.width * 4, reinterpret_cast<std::uint32_t*>(icon.rgba.data()), side * 4);
  return icon;
}

}  // namespace icon
