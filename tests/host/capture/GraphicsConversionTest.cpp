// A graphics screen goes to the encoder as its colour numbers and palette, enlarged and
// converted by the video module itself: the same bytes as converting the 4:3 picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

#include "host/capture/media/PictureConversion.h"
#include "host/picture/AspectPicture.h"
#include "host/picture/Renderer.h"
#include "pc/Frame.h"

namespace {

class Picture {
 public:
  explicit Picture(AVPixelFormat format) : frame(av_frame_alloc()) {
    frame->format = format;
    frame->width = host::AspectPictureSize.width;
    frame->height = host::AspectPictureSize.height;
    av_frame_get_buffer(frame, 0);
  }
  ~Picture() { av_frame_free(&frame); }
  AVFrame& operator*() { return *frame; }
  // Plane `plane`'s bytes, row after row.
  std::vector<std::uint8_t> Bytes(int plane) const {
    const AVPixFmtDescriptor* layout = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame->format));
    bool chroma = plane > 0 && (layout->flags & AV_PIX_FMT_FLAG_RGB) == 0;
    int rows = chroma ? frame->height >> layout->log2_chroma_h : frame->height;
    int rowBytes = av_image_get_linesize(static_cast<AVPixelFormat>(frame->format), frame->width, plane);
    std::vector<std::uint8_t> bytes;
    for (int y = 0; y < rows; ++y) {
      const std::uint8_t* row = frame->data[plane] + y * frame->linesize[plane];
      bytes.insert(bytes.end(), row, row + rowBytes);
    }
    return bytes;
  }

 private:
  AVFrame* frame;
};

// A graphics screen whose neighbours pair every colour with many others: random colour
// numbers, some in runs, under a random palette with its extremes.
pc::Frame RandomGraphics(std::uint32_t seed) {
  pc::Frame frame;
  frame.mode = pc::VideoMode::Graphics320x200;
  auto next = [&seed] {
    seed = seed * 1664525 + 1013904223;
    return seed >> 8;
  };
  for (std::uint8_t& component : frame.dac) component = static_cast<std::uint8_t>(next() % 64);
  for (int component = 0; component < 3; ++component) {
    frame.dac[component] = 0;
    frame.dac[3 + component] = 63;
  }
  for (std::size_t i = 0; i < frame.pixels.size();) {
    std::uint8_t colour = static_cast<std::uint8_t>(next());
    for (std::size_t run = 1 + next() % 3; run > 0 && i < frame.pixels.size(); --run) frame.pixels[i++] = colour;
  }
  return frame;
}

TEST(GraphicsConversion, GivesTheBytesOfConvertingTheAspectPicture) {
  for (AVPixelFormat format : {AV_PIX_FMT_YUV420P, AV_PIX_FMT_0RGB32}) {
    host::PictureConversion conversion(format, host::AspectPictureSize);
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
      pc::Frame frame = RandomGraphics(seed);
      host::IndexedImage screen;
      host::RenderIndexed(frame, screen);
      host::AspectPictureRenderer renderer;
      renderer.Render(frame);
      Picture fromScreen(format), fromPicture(format);
      conversion.ConvertGraphics(screen, *fromScreen);
      conversion.Convert(renderer.Picture(), *fromPicture);
      for (int plane = 0; plane < av_pix_fmt_count_planes(format); ++plane) {
        EXPECT_TRUE(fromScreen.Bytes(plane) == fromPicture.Bytes(plane))
            << av_get_pix_fmt_name(format) << ", screen " << seed << ", plane " << plane;
      }
    }
  }
}

}  // namespace
