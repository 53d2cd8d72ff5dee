#pragma once
extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include <cstdint>
#include <vector>

#include "host/picture/Image.h"
#include "host/picture/PictureLayout.h"

namespace host {

// The 4:3 picture in an encoder's pixel format: BT.709 limited-range YUV 4:2:0
// (AV_PIX_FMT_YUV420P), or FFV1's 32-bit RGB (AV_PIX_FMT_0RGB32). One conversion at a time.
class PictureConversion {
 public:
  // Throws std::runtime_error for any other format.
  PictureConversion(AVPixelFormat format, Size size);
  ~PictureConversion();
  PictureConversion(const PictureConversion&) = delete;
  PictureConversion& operator=(const PictureConversion&) = delete;

  // `picture` is RGBA at the size; `frame` holds buffers of the format at the size.
  void Convert(const RgbaImage& picture, AVFrame& frame);
  // The same for a picture that enlarges `screen` (colour numbers with their palette) exactly,
  // by a whole factor across and an even one down, as the 4:3 picture enlarges 320 x 200: the
  // bytes of converting that picture, made without it. Only the screen's colours, and the pairs
  // of neighbours that share a chroma sample, go through swscale; the rest is filling.
  void ConvertGraphics(const IndexedImage& screen, AVFrame& frame);

 private:
  // The picture's columns as the screen's, for one row of the screen.
  struct Columns {
    std::vector<int> screen;     // of each picture column
    std::vector<int> chroma;     // the screen column of each chroma sample's left pixel
    std::vector<int> straddles;  // the chroma samples whose two pixels are two screen columns
  };
  void PrepareColumns(int screenWidth);
  // Converts `pairs` as a strip, each pair of pixels side by side, both rows alike.
  void ConvertPairs(const IndexedImage& screen);
  void FillYuv(const IndexedImage& screen, AVFrame& frame) const;
  void FillRgb(const IndexedImage& screen, AVFrame& frame) const;

  AVPixelFormat format;
  Size size;
  SwsContext* colours = nullptr;
  Columns columns;
  std::vector<std::uint8_t> pairs;  // colour numbers, two by two: each colour with itself, then the straddles
  SwsContext* pairColours = nullptr;
  RgbaImage strip;
  AVFrame* stripFrame = nullptr;
};

}  // namespace host
