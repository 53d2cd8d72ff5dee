// The archive's FFV1 codes a fixed number of slices, one a thread where it has them: however many
// threads code them, the file is the same.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/capture/media/CaptureFormats.h"
#include "host/picture/AspectPicture.h"
#include "pc/Time.h"
#include "support/Files.h"

namespace {

// Pictures that differ in every slice: stripes, a gradient and some noise, each its own.
std::vector<host::RgbaImage> VariedPictures() {
  std::vector<host::RgbaImage> pictures(3);
  std::uint32_t noise = 12345;
  for (std::size_t which = 0; which < pictures.size(); ++which) {
    host::RgbaImage& picture = pictures[which];
    picture.Resize(host::AspectPictureSize.width, host::AspectPictureSize.height);
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        noise = noise * 1664525 + 1013904223;
        std::uint8_t* pixel = picture.Pixel(x, y);
        pixel[0] = static_cast<std::uint8_t>((x / (8 + which)) * 40);
        pixel[1] = static_cast<std::uint8_t>(y * 255 / picture.height);
        pixel[2] = static_cast<std::uint8_t>((noise >> 24) & 0x0F);
        pixel[3] = 0xFF;
      }
    }
  }
  return pictures;
}

TEST(ArchiveFormat, OneThreadOrFourGiveTheSameFile) {
  testing_support::TempFolder folder;
  const std::vector<host::RgbaImage> pictures = VariedPictures();
  const std::vector<std::int16_t> sound(2 * 4000, 1000);
  auto encode = [&](int threads) {
    host::MediaFile::Format format = host::ArchiveFormat();
    format.picture.threads = threads;
    std::filesystem::path file = folder.Path() / ("threads-" + std::to_string(threads) + ".mkv");
    host::MediaFile media("file:" + file.string(), "run.mkv", format, host::AspectPictureSize,
                          static_cast<int>(pc::OplSampleRate));
    const std::int64_t refresh = 14'268'000;
    for (std::int64_t frame = 0; frame < 5; ++frame) {
      if (frame == 3) {
        media.SendSame(frame * refresh, refresh);
      } else {
        media.SendPicture(pictures[frame % pictures.size()], frame * refresh, refresh);
      }
      media.SendSound(sound);
    }
    media.Finish();
    return testing_support::ReadFile(file);
  };
  const std::string alone = encode(1);
  EXPECT_GT(alone.size(), 100'000u);
  for (int threads : {2, 4}) EXPECT_TRUE(encode(threads) == alone) << threads << " threads";
}

}  // namespace
