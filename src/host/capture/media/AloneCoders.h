#pragma once
extern "C" {
#include <libavcodec/avcodec.h>
}

#include <functional>
#include <future>
#include <memory>
#include <vector>

#include "EncoderThread.h"
#include "FfmpegOwners.h"

namespace host {

// Pictures that stand alone (every frame a key frame, nothing kept from one to the next, each
// packet out as soon as its picture is in) coded several at once: each encoder on a thread of its
// own takes the next picture in turn. A packet depends on its picture alone, so which encoder
// codes it, and beside which other, changes no byte; the caller writes the packets in its order.
class AloneCoders {
 public:
  // What a coding's failure becomes: `check` throws for a negative result of the libraries.
  using Check = std::function<void(int result)>;
  AloneCoders(std::vector<OwnedEncoder> encoders, Check check);

  // The packet of `picture`, in the encoders' time base; get() waits for it, or throws what the
  // coding threw. The picture is let go before the packet is ready.
  std::future<OwnedPacket> Code(std::shared_ptr<AVFrame> picture);

 private:
  struct Coder {
    OwnedEncoder encoder;
    std::unique_ptr<EncoderThread> thread;  // last: its jobs use the encoder
  };
  OwnedPacket CodeOn(AVCodecContext& encoder, const AVFrame& picture) const;

  Check check;
  std::vector<Coder> coders;
  std::size_t next = 0;
};

}  // namespace host
