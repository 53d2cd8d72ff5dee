#pragma once
extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include "host/picture/Image.h"
#include "host/picture/PictureLayout.h"

namespace host {

// The 4:3 picture in an encoder's pixel format: BT.709 limited-range YUV 4:2:0, or the RGB of
// 32-bit pixels. One conversion at a time.
class PictureConversion {
 public:
  // Throws std::runtime_error when swscale has no such conversion.
  PictureConversion(AVPixelFormat format, Size size);
  ~PictureConversion();
  PictureConversion(const PictureConversion&) = delete;
  PictureConversion& operator=(const PictureConversion&) = delete;

  // `picture` is RGBA at the size; `frame` holds buffers of the format at the size.
  void Convert(const RgbaImage& picture, AVFrame& frame);

 private:
  SwsContext* colours = nullptr;
};

}  // namespace host
