#pragma once
#include <cstdint>
#include <deque>
#include <mutex>
#include <span>

namespace host {

// The machine's sound on its way to the sound device. The machine hands samples over in
// bursts as its timeline passes (every refresh or tick at least); the device takes them at
// its own pace. Playing starts once a lead has gathered that covers the bursts; silence that
// comes while nothing waits is not kept, so the lead starts from the first sound. When the
// machine falls behind, the device gets silence until a new lead has gathered; when too much
// piles up (after a host stall, or a device slower than the wall clock), the oldest is
// dropped, so the sound stays close behind the picture.
class PlaybackBuffer {
 public:
  // The lead covers one of the device's buffers and the machine's bursts: a refresh brings
  // about 710 frames, and a lead of 2,560 (51 ms at 49,716 Hz) for a device of 1,024.
  explicit PlaybackBuffer(int deviceBufferFrames)
      : leadFrames(deviceBufferFrames + 1536), mostFrames(leadFrames + 4096) {}

  int LeadFrames() const { return leadFrames; }
  int MostFrames() const { return mostFrames; }

  // Any thread: the next stereo frames, left and right interleaved; false when they were
  // silence that nothing waited before, and so not kept.
  bool Push(std::span<const std::int16_t> stereo);
  // Any thread: fills `frames` stereo frames, silence where nothing is ready.
  void Pull(std::int16_t* stereo, int frames);

 private:
  const int leadFrames;
  const int mostFrames;
  std::mutex mutex;
  std::deque<std::int16_t> samples;
  bool playing = false;
};

}  // namespace host
