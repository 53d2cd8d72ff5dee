// Which picture a video's writer gets for each frame time: graphics as colour numbers, text as
// the 4:3 picture, and "the same again" only when the screen looks as the last picture sent.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "host/capture/MediaWriter.h"
#include "host/capture/VideoFrames.h"

namespace {

class SentPictures final : public host::MediaWriter {
 public:
  void SendPicture(const host::RgbaImage& picture, std::int64_t time, std::int64_t) override {
    sent.push_back("text " + std::to_string(picture.Pixel(0, 0)[0]) + " at " + std::to_string(time));
  }
  void SendGraphics(const host::IndexedImage& screen, std::int64_t time, std::int64_t) override {
    sent.push_back("graphics " + std::to_string(screen.indices[0]) + " at " + std::to_string(time));
  }
  void SendSame(std::int64_t time, std::int64_t) override { sent.push_back("same at " + std::to_string(time)); }
  void SendSound(std::span<const std::int16_t>) override {}
  void Finish() override {}
  std::vector<std::string> sent;
};

// A text screen whose top left pixel's red is `red` (the background of its first cell), or a
// graphics screen whose first pixel is colour `colour`.
pc::Frame Text(std::uint8_t red) {
  pc::Frame frame;
  frame.text.fill(0);
  frame.dac[0] = static_cast<std::uint8_t>(red / 4);
  return frame;
}
pc::Frame Graphics(std::uint8_t colour) {
  pc::Frame frame;
  frame.mode = pc::VideoMode::Graphics320x200;
  frame.pixels[0] = colour;
  return frame;
}

TEST(VideoFrames, EachChangeGetsItsPictureAndAnUnchangedScreenTheSameAgain) {
  SentPictures writer;
  host::VideoFrames frames(writer, false, Text(0));
  // Each frame with whether the machine finds it changed: text 0 again after graphics counts as
  // a change, though the text renderer's last picture is that very one.
  const std::vector<std::pair<pc::Frame, bool>> shown = {{Text(0), false},    {Graphics(7), true}, {Graphics(7), false},
                                                         {Graphics(9), true}, {Text(0), true},     {Text(0), false},
                                                         {Text(40), true}};
  for (std::size_t i = 0; i < shown.size(); ++i) {
    frames.AddFrame(shown[i].first, static_cast<pc::Nanoseconds>(i + 1) * 10, shown[i].second);
  }
  frames.Finish(100);
  EXPECT_EQ(writer.sent, (std::vector<std::string>{"text 0 at 0", "same at 10", "graphics 7 at 20", "same at 30",
                                                   "graphics 9 at 40", "text 0 at 50", "same at 60", "text 40 at 70"}));
}

}  // namespace
