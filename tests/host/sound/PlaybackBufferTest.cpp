#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "host/sound/PlaybackBuffer.h"

namespace {

using host::PlaybackBuffer;

// Frames numbered from `first`: both channels carry the number, so order and gaps show.
std::vector<std::int16_t> Numbered(int first, int frames) {
  std::vector<std::int16_t> stereo;
  for (int n = first; n < first + frames; ++n)
    stereo.insert(stereo.end(), {static_cast<std::int16_t>(n), static_cast<std::int16_t>(n)});
  return stereo;
}

std::vector<std::int16_t> Pull(PlaybackBuffer& buffer, int frames) {
  std::vector<std::int16_t> stereo(static_cast<std::size_t>(frames) * 2, -1);
  buffer.Pull(stereo.data(), frames);
  return stereo;
}

}  // namespace

// Silence until the lead has gathered, then every frame in order; after running dry, silence
// again until a new lead is there.
TEST(PlaybackBuffer, PlaysInOrderOnceTheLeadIsThereAndWaitsForItAgainAfterRunningDry) {
  PlaybackBuffer buffer(512);
  const int lead = buffer.LeadFrames();
  EXPECT_EQ(lead, 2048);
  buffer.Push(Numbered(1, lead - 1));
  EXPECT_EQ(Pull(buffer, 512), std::vector<std::int16_t>(1024, 0));
  buffer.Push(Numbered(lead, 1));
  EXPECT_EQ(Pull(buffer, 512), Numbered(1, 512));
  EXPECT_EQ(Pull(buffer, lead - 512), Numbered(513, lead - 512));
  buffer.Push(Numbered(5000, 100));
  std::vector<std::int16_t> dry = Pull(buffer, 512);
  EXPECT_EQ(std::vector<std::int16_t>(dry.begin(), dry.begin() + 200), Numbered(5000, 100));
  EXPECT_EQ(std::vector<std::int16_t>(dry.begin() + 200, dry.end()), std::vector<std::int16_t>(824, 0));
  buffer.Push(Numbered(6000, 100));
  EXPECT_EQ(Pull(buffer, 100), std::vector<std::int16_t>(200, 0)) << "a new lead first";
}

// After a host stall the machine catches up in one burst; what exceeds the most the buffer
// holds is dropped from the oldest, so the sound stays a lead behind the picture.
TEST(PlaybackBuffer, DropsTheOldestWhenTooMuchPilesUp) {
  PlaybackBuffer buffer(2048);
  EXPECT_EQ(buffer.LeadFrames(), 3584) << "a bigger device buffer needs a longer lead";
  int pushed = 0;
  auto push = [&](int frames) {
    buffer.Push(Numbered(pushed, frames));
    pushed += frames;
  };
  push(buffer.MostFrames() + 1000);  // one burst
  EXPECT_EQ(Pull(buffer, 10), Numbered(pushed - buffer.LeadFrames(), 10));
  push(buffer.MostFrames());  // many small ones: never more than the most behind
  for (int i = 0; i < 20; ++i) push(500);
  std::vector<std::int16_t> played = Pull(buffer, 10);
  EXPECT_GE(played[0], pushed - buffer.MostFrames());
  EXPECT_EQ(played, Numbered(played[0], 10));
}

// Before the first sound, and whenever the buffer has run dry, silence is not kept: the lead
// starts from the sound, so a device opened late does not put old silence before it.
TEST(PlaybackBuffer, SilenceWhileNothingWaitsIsNotKept) {
  PlaybackBuffer buffer(512);
  for (int i = 0; i < 10; ++i) buffer.Push(std::vector<std::int16_t>(1420, 0));
  buffer.Push(Numbered(1, buffer.LeadFrames()));
  EXPECT_EQ(Pull(buffer, 512), Numbered(1, 512));
  buffer.Push(std::vector<std::int16_t>(200, 0));  // silence within the sound is kept
  EXPECT_EQ(Pull(buffer, buffer.LeadFrames() - 512), Numbered(513, buffer.LeadFrames() - 512));
  EXPECT_EQ(Pull(buffer, 100), std::vector<std::int16_t>(200, 0));
}
