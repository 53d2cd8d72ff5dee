// The archive's FFV1 codes a fixed number of slices, one a thread where it has them, and every
// frame on its own: however many threads code them, however many pictures are coded at once, and
// whether an unchanged picture is coded again or its packet sent again, the file is the same.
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

// Writes the pictures 0, 1, 1, 2, 2, 2 a refresh apart with some sound, the repeats as unchanged
// pictures or sent again, and returns the file.
std::string Archive(const std::filesystem::path& file, int threads, bool repeatsUnchanged, int coders = 2) {
  static const std::vector<host::RgbaImage> pictures = VariedPictures();
  const std::vector<std::int16_t> sound(2 * 4000, 1000);
  host::MediaFile::Format format = host::ArchiveFormat();
  format.picture.threads = threads;
  format.picture.coders = coders;
  host::MediaFile media("file:" + file.string(), "run.mkv", format, host::AspectPictureSize,
                        static_cast<int>(pc::OplSampleRate));
  const std::int64_t refresh = 14'268'000;
  std::size_t last = pictures.size();
  std::int64_t time = 0;
  for (std::size_t picture : {0, 1, 1, 2, 2, 2}) {
    if (picture == last && repeatsUnchanged) {
      media.SendSame(time, refresh);
    } else {
      media.SendPicture(pictures[picture], time, refresh);
    }
    media.SendSound(sound);
    last = picture;
    time += refresh;
  }
  media.Finish();
  return testing_support::ReadFile(file);
}

TEST(ArchiveFormat, OneThreadOrFourGiveTheSameFile) {
  testing_support::TempFolder folder;
  const std::string alone = Archive(folder.Path() / "threads-1.mkv", 1, true);
  EXPECT_GT(alone.size(), 100'000u);
  for (int threads : {2, 4}) {
    EXPECT_TRUE(Archive(folder.Path() / ("threads-" + std::to_string(threads) + ".mkv"), threads, true) == alone)
        << threads << " threads";
  }
}

TEST(ArchiveFormat, OneCoderOrSeveralGiveTheSameFile) {
  testing_support::TempFolder folder;
  const std::string alone = Archive(folder.Path() / "coders-1.mkv", 4, false, 1);
  for (int coders : {2, 3}) {
    EXPECT_TRUE(Archive(folder.Path() / ("coders-" + std::to_string(coders) + ".mkv"), 4, false, coders) == alone)
        << coders << " coders";
  }
}

TEST(ArchiveFormat, AnUnchangedPictureGivesTheFileOfCodingItAgain) {
  testing_support::TempFolder folder;
  EXPECT_TRUE(Archive(folder.Path() / "unchanged.mkv", 4, true) == Archive(folder.Path() / "again.mkv", 4, false));
}

}  // namespace
