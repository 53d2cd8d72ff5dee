#include "PictureConversion.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

#include <stdexcept>
#include <string>

namespace host {

PictureConversion::PictureConversion(AVPixelFormat format, Size size) {
  // swscale's fast paths: its bit-exact mode costs a third of an mp4 capture's time, and here it
  // gave the same bytes. The repacking into FFV1's pixel order is exact either way.
  colours = sws_getContext(size.width, size.height, AV_PIX_FMT_RGBA, size.width, size.height, format, SWS_POINT,
                           nullptr, nullptr, nullptr);
  if (colours == nullptr)
    throw std::runtime_error(std::string("no colour conversion to ") + av_get_pix_fmt_name(format));
  if (format == AV_PIX_FMT_YUV420P) {
    const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
    sws_setColorspaceDetails(colours, bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);
  }
}

PictureConversion::~PictureConversion() { sws_freeContext(colours); }

void PictureConversion::Convert(const RgbaImage& picture, AVFrame& frame) {
  const std::uint8_t* source[1] = {picture.rgba.data()};
  const int sourcePitch[1] = {picture.width * 4};
  sws_scale(colours, source, sourcePitch, 0, picture.height, frame.data, frame.linesize);
}

}  // namespace host
