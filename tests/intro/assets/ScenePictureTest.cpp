// The committed scene picture: its RIX3 layout, the limits the scene relies on, and that
// it is exactly what make-scene-picture makes from ferry.svg today.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/Files.h"

namespace {

// The three parts fill the file exactly: 10 header bytes, 256 colours of 3 bytes up to offset 778,
// then 320 x 200 = 64,000 one-byte pixels, 64,778 in all.
constexpr std::size_t FileSize = 64'778;
constexpr std::size_t PaletteOffset = 10;
constexpr std::size_t PixelOffset = 778;
constexpr int Width = 320;
constexpr int Height = 200;

using testing_support::ReadBytes;

const std::filesystem::path SourceDir = NIGHTFERRY_SOURCE_DIR;
const std::filesystem::path CommittedPicture = SourceDir / "src/intro/assets/scene-picture.rix";

// The picture is read once for the suite and shared. The size check runs before each test, and a
// fatal failure in SetUp skips the test body, so Entry and Pixel do not index into a short file.
class ScenePictureTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { Picture = ReadBytes(CommittedPicture); }

  void SetUp() override { ASSERT_EQ(Picture.size(), FileSize) << CommittedPicture; }

  // The index runs from 0 to 255: entry 50 starts at 10 + 150 = 160, and entry 255 ends at byte
  // 777, just before the pixels.
  static std::array<std::uint8_t, 3> Entry(int index) {
    const std::size_t at = PaletteOffset + static_cast<std::size_t>(index) * 3;
    return {Picture[at], Picture[at + 1], Picture[at + 2]};
  }

  // Rows follow one another without padding, so pixel (5, 2) is byte 778 + 640 + 5 = 1423. x must
  // stay below 320 and y below 200.
  static std::uint8_t Pixel(int x, int y) { return Picture[PixelOffset + static_cast<std::size_t>(y) * Width + x]; }

  static inline std::vector<std::uint8_t> Picture;
};

TEST_F(ScenePictureTest, HeaderIsRix3WithPlainPixelsAndVgaPalette) {
  EXPECT_EQ(std::string(Picture.begin(), Picture.begin() + 4), "RIX3");
  // Sizes are stored low byte first: 320 is 0x40, 0x01, read back as 64 | 1 << 8, where the shift
  // binds first.
  EXPECT_EQ(Picture[4] | Picture[5] << 8, Width);
  EXPECT_EQ(Picture[6] | Picture[7] << 8, Height);
  EXPECT_EQ(Picture[8], 0xAF);
  EXPECT_EQ(Picture[9], 0);
}

TEST_F(ScenePictureTest, PaletteStaysAtOrBelowLevel46WithBlackAtIndexZero) {
  EXPECT_EQ(Entry(0), (std::array<std::uint8_t, 3>{0, 0, 0}));
  const auto palette = std::span(Picture).subspan(PaletteOffset, 768);
  // An exact match, so a picture whose brightest level drops below 46 fails too.
  EXPECT_EQ(*std::max_element(palette.begin(), palette.end()), 46);
}

// Dot n is drawn in palette index n on black; index 7 is the cycled colour.
TEST_F(ScenePictureTest, DotColoursAreBrightAndDistinct) {
  std::set<std::array<std::uint8_t, 3>> seen;
  for (int dot = 1; dot <= 50; ++dot) {
    if (dot == 7) continue;
    const auto entry = Entry(dot);
    EXPECT_GE(*std::max_element(entry.begin(), entry.end()), 40) << "dot " << dot;
    // The insertion reports false when an earlier dot already put the same three levels in the
    // set.
    EXPECT_TRUE(seen.insert(entry).second) << "dot " << dot << " repeats an earlier dot's colour";
  }
}

TEST_F(ScenePictureTest, TopRowsAreBlackAndCycledColourIsUnused) {
  for (int y = 0; y <= 13; ++y) {
    for (int x = 0; x < Width; ++x) ASSERT_EQ(Pixel(x, y), 0) << "pixel " << x << "," << y;
  }
  // Counting starts at the pixels because a 7 in the palette is a colour level, not a use of index
  // 7.
  EXPECT_EQ(std::count(Picture.begin() + PixelOffset, Picture.end(), 7), 0);
}

// The dots show only on colour 0: about half the picture is open for them, and no other
// index looks black while hiding them.
TEST_F(ScenePictureTest, AboutHalfThePixelsAreColourZeroAndOnlyZeroIsBlack) {
  const auto pixels = std::span(Picture).subspan(PixelOffset);
  const double zeroShare = static_cast<double>(std::count(pixels.begin(), pixels.end(), 0)) / pixels.size();
  // Of the 64,000 pixels, between 25,600 and 38,400 must be colour 0.
  EXPECT_GE(zeroShare, 0.40);
  EXPECT_LE(zeroShare, 0.60);
  // Palette entries that no pixel uses may be black, so the check covers just the indices found
  // here.
  const std::set<std::uint8_t> used(pixels.begin(), pixels.end());
  for (std::uint8_t index : used) {
    if (index == 0) continue;
    EXPECT_NE(Entry(index), (std::array<std::uint8_t, 3>{0, 0, 0})) << "index " << int(index);
  }
}

TEST(ScenePictureMaker, RemakesTheCommittedPictureFromTheDrawing) {
  const std::filesystem::path tool =
      std::filesystem::path(NIGHTFERRY_BINARY_DIR) / "tools/scene-picture/make-scene-picture";
  ASSERT_TRUE(std::filesystem::exists(tool)) << tool << " is missing: build the make-scene-picture target";

  const testing_support::TempFolder scratch;
  const std::filesystem::path made = scratch.Path() / "scene-picture.rix";
  const std::filesystem::path preview = scratch.Path() / "preview.png";
  const testing_support::ToolRun run =
      testing_support::RunTool(tool, {SourceDir / "tools/scene-picture/ferry.svg", made, "--preview", preview});

  const std::vector<std::uint8_t> madeBytes = ReadBytes(made);
  const std::vector<std::uint8_t> previewBytes = ReadBytes(preview);
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  // Compared inside EXPECT_TRUE so that a mismatch prints the advice below and not the bytes.
  EXPECT_TRUE(madeBytes == ReadBytes(CommittedPicture))
      << "scene-picture.rix is stale: rebuild it with the scene-picture-asset target and commit it";

  // The preview is the 320x200 picture enlarged three times: a PNG whose header holds
  // width and height big-endian at bytes 16 and 20.
  ASSERT_GE(previewBytes.size(), 24u);
  EXPECT_EQ(std::string(previewBytes.begin() + 1, previewBytes.begin() + 4), "PNG");
  // Needs the 24-byte check above, as the height ends at byte 23. A width of 960 is stored as 0,
  // 0, 3, 192, and 3 * 256 + 192 = 960.
  const auto bigEndian = [&](std::size_t at) {
    return previewBytes[at] << 24 | previewBytes[at + 1] << 16 | previewBytes[at + 2] << 8 | previewBytes[at + 3];
  };
  EXPECT_EQ(bigEndian(16), 960);
  EXPECT_EQ(bigEndian(20), 600);
}

}  // namespace
