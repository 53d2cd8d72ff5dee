/*
 * Checks the WAV header in both of its forms, RIFF and RF64. One test writes a small file of each
 * form and reads rate, channels and samples back; the other makes headers for an unknown length,
 * for the largest RIFF and for one frame beyond, and looks at their fields by byte offset.
 */
#include "host/capture/WavHeader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "host/capture/Wav.h"
#include "support/Files.h"
#include "support/WavFile.h"

namespace {

using testing_support::Little;

// The caller must make sure that four bytes exist from `at` on, as nothing here checks it.
std::string Tag(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                     bytes.begin() + static_cast<std::ptrdiff_t>(at) + 4);
}

const std::vector<std::int16_t> ThreeFrames = {1, -1, 2, -2, 32767, -32768};

// Both forms, as a reader of our own making does not judge them: libsndfile reads the samples back.
TEST(WavHeader, BothFormsReadBackWithTheirSamples) {
  testing_support::TempFolder folder;
  std::filesystem::path riff = folder.Path() / "riff.wav";
  host::WavWriter writer(riff, 49'716);
  writer.Append(ThreeFrames);
  writer.Close();
  std::vector<std::uint8_t> written = testing_support::ReadBytes(riff);
  // Three stereo frames of two 16-bit samples make 3 * 2 * 2 = 12 bytes of sound.
  ASSERT_EQ(written.size(), host::RiffWavHeaderSize + 12);
  EXPECT_EQ(Little(written, 20, 2), 1u) << "plain PCM, as the simplest readers expect";

  std::filesystem::path rf64 = folder.Path() / "rf64.wav";
  // RF64 is asked for directly here, since 12 bytes would never need it.
  std::vector<std::uint8_t> header = host::Rf64WavHeader(48'000, 12);
  // The unnamed stream closes at the end of this statement, so the file is complete before it is
  // read below.
  std::ofstream(rf64, std::ios::binary)
      .write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()))
      .write(reinterpret_cast<const char*>(ThreeFrames.data()), 12);

  for (const auto& [file, rate] : {std::pair{riff, 49'716}, std::pair{rf64, 48'000}}) {
    SCOPED_TRACE(file.filename().string());
    testing_support::WavFile read = testing_support::ReadWav(file);
    ASSERT_TRUE(read.read);
    EXPECT_EQ(read.sampleRate, rate);
    EXPECT_EQ(read.channels, 2);
    EXPECT_EQ(read.samples, ThreeFrames);
  }
}

// RIFF while its 32-bit sizes can count the file, RF64 with the 64-bit sizes from one frame more.
TEST(WavHeader, TheFormFollowsTheSize) {
  // The RIFF size counts all but the file's first 8 bytes: 36 of the 44 header bytes plus the
  // data, which here comes to exactly 0xFFFFFFFF.
  constexpr std::uint64_t LargestRiff = 0xFFFF'FFFFull - 36;
  std::vector<std::uint8_t> open = host::WavHeader(48'000, std::nullopt);
  EXPECT_EQ(Tag(open, 0), "RIFF");
  // With no length given, both size fields hold the largest 32-bit value.
  EXPECT_EQ(Little(open, 4, 4), 0xFFFF'FFFFu);
  EXPECT_EQ(Little(open, 40, 4), 0xFFFF'FFFFu);

  std::vector<std::uint8_t> largest = host::WavHeader(48'000, LargestRiff);
  ASSERT_EQ(largest.size(), host::RiffWavHeaderSize);
  EXPECT_EQ(Tag(largest, 0), "RIFF");
  EXPECT_EQ(Little(largest, 4, 4), 0xFFFF'FFFFu);
  EXPECT_EQ(Little(largest, 40, 4), LargestRiff);

  const std::uint64_t past = LargestRiff + 4;
  std::vector<std::uint8_t> rf64 = host::WavHeader(48'000, past);
  // The ds64 chunk adds 36 bytes, its 8-byte head and 28 of content, which moves "data" from
  // offset 36 to 72.
  ASSERT_EQ(rf64.size(), host::RiffWavHeaderSize + 36);
  EXPECT_EQ(Tag(rf64, 0), "RF64");
  EXPECT_EQ(Tag(rf64, 12), "ds64");
  EXPECT_EQ(Little(rf64, 20, 8), rf64.size() - 8 + past) << "the whole file after the first 8 bytes";
  EXPECT_EQ(Little(rf64, 28, 8), past);
  // The division drops a remainder: 4294967263 / 4 gives 1073741815.
  EXPECT_EQ(Little(rf64, 36, 8), past / 4) << "frames";
  EXPECT_EQ(Tag(rf64, 72), "data");
  EXPECT_EQ(Little(rf64, 76, 4), 0xFFFF'FFFFu);
}

}  // namespace
