/*
 * Deals pictures out to a ring of encoders, each worked by its own thread, and hands back a future
 * for the packet. A failed coding travels through that future too, so it does not stop the
 * encoder's thread.
 */
#include "AloneCoders.h"

#include "LibraryLog.h"

#include <utility>

namespace host {

AloneCoders::AloneCoders(std::vector<OwnedEncoder> encoders, Check checkResult) : check(std::move(checkResult)) {
  for (OwnedEncoder& encoder : encoders) {
    coders.push_back({std::move(encoder), std::make_unique<EncoderThread>()});
  }
}

OwnedPacket AloneCoders::CodeOn(AVCodecContext& encoder, const AVFrame& picture) const {
  OwnedPacket packet(av_packet_alloc());
  if (packet == nullptr) check(AVERROR(ENOMEM));
  check(WithStandardErrorCaught([&] { return avcodec_send_frame(&encoder, &picture); }));
  // An encoder that keeps the picture for later does not code pictures alone.
  check(WithStandardErrorCaught([&] { return avcodec_receive_packet(&encoder, packet.get()); }));
  return packet;
}

std::future<OwnedPacket> AloneCoders::Code(std::shared_ptr<AVFrame> picture) {
  Coder& coder = coders[next];
  // With two coders the turns go 0, 1, 0. Nothing guards `next`, so the calls have to come from
  // one thread at a time, and at least one encoder is needed.
  next = (next + 1) % coders.size();
  // Shared because std::function needs a job that can be copied, which a promise cannot.
  auto packet = std::make_shared<std::promise<OwnedPacket>>();
  std::future<OwnedPacket> coded = packet->get_future();
  coder.thread->Post([this, encoder = coder.encoder.get(), picture = std::move(picture), packet]() mutable {
    try {
      OwnedPacket made = CodeOn(*encoder, *picture);
      picture.reset();  // writable again before anyone waits for the packet
      packet->set_value(std::move(made));
    } catch (...) {
      packet->set_exception(std::current_exception());
    }
  });
  return coded;
}

}  // namespace host
