#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace host {

// The machine's sound on its way to the page's AudioWorklet. The machine writes it in pieces (at
// every refresh, timer tick and chip write); they gather here already in the worklet's form, and
// go over to the page in one block before the program sleeps: each block wakes the sound's
// thread, which costs the browser more than the samples do.
class PageSound {
 public:
  // Takes a block: its left and right channels, as many frames each, in -1 to 1, and whether
  // all of them are 0.
  using Sender = void (*)(std::span<const float> left, std::span<const float> right, bool silent);

  explicit PageSound(Sender sender) : sendBlock(sender) {}

  // The least a block holds, but the last: a block at every sleep, one a display frame at 60 Hz
  // (some 830 frames), but none so small when input ended a sleep early.
  static constexpr std::size_t SendFrames = 512;

  void Gather(std::span<const std::int16_t> stereo);
  // Before a sleep: hands over what has gathered once it is enough; with `all`, whatever is left.
  void Send(bool all);

 private:
  Sender sendBlock;
  std::vector<float> left, right;
  bool silent = true;
};

}  // namespace host
