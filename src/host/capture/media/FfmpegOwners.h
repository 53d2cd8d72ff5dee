#pragma once
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libswresample/swresample.h>
}

#include <cstdint>
#include <memory>

namespace host {

// FFmpeg's objects, each held by an owner that frees it on every way out. Most free functions
// take the holder's address (and clear it); the others the object itself.
template <auto Free>
struct FreedByAddress {
  template <typename Object>
  void operator()(Object* object) const {
    Free(&object);
  }
};
template <auto Free>
struct FreedBy {
  template <typename Object>
  void operator()(Object* object) const {
    Free(object);
  }
};
// An output's file is closed before the output is freed.
struct OutputFreer {
  void operator()(AVFormatContext* output) const;
};
using OwnedOutput = std::unique_ptr<AVFormatContext, OutputFreer>;
using OwnedEncoder = std::unique_ptr<AVCodecContext, FreedByAddress<avcodec_free_context>>;
using OwnedFrame = std::unique_ptr<AVFrame, FreedByAddress<av_frame_free>>;
using OwnedPacket = std::unique_ptr<AVPacket, FreedByAddress<av_packet_free>>;
using OwnedResampler = std::unique_ptr<SwrContext, FreedByAddress<swr_free>>;
using OwnedFifo = std::unique_ptr<AVAudioFifo, FreedBy<av_audio_fifo_free>>;
using OwnedSamples = std::unique_ptr<std::uint8_t, FreedByAddress<av_freep>>;

}  // namespace host
