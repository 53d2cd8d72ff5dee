// Installing drivers and registering driver and font images from memory.

#include <vector>

#include "GraphKernelFixture.h"

namespace {

using bgitest::AnyHardware;
using bgitest::DriverImage;

// Adds nothing to the shared fixture and serves to give these tests a suite name of their own.
class RegistrationTest : public bgitest::GraphKernelTest {};

std::vector<std::uint8_t> Copy(std::span<const std::uint8_t> image) { return {image.begin(), image.end()}; }

TEST_F(RegistrationTest, UserDriverGoesBehindTheSixBuiltInsAndItsImageBindsToSlotSix) {
  // The two calls number the same entry differently. Installing answers the slot plus one and
  // registering answers the slot itself, so the first entry behind slots 0 to 5 is 7 here and 6 on
  // the next line.
  EXPECT_EQ(bgi::InstallUserDriver("SVGA256", AnyHardware), 7);
  EXPECT_EQ(bgi::RegisterBgiDriver(assets::Svga256DriverFile), 6);
  EXPECT_EQ(bgi::GraphResult(), bgi::grOk);
  // Names compare as DOS names do, and a second install keeps the entry.
  EXPECT_EQ(bgi::InstallUserDriver("svga256", AnyHardware), 7);
  // The answer 8 also shows that the repeated install above took up no slot.
  EXPECT_EQ(bgi::InstallUserDriver("OTHER", AnyHardware), 8);
}

TEST_F(RegistrationTest, DriverImageWithoutItsEntryIsRefused) {
  // A name has to be installed before its image is registered; the same image binds to slot 6 once
  // the entry is there.
  EXPECT_EQ(bgi::RegisterBgiDriver(assets::Svga256DriverFile), bgi::grInvalidDriver);
  EXPECT_EQ(bgi::GraphResult(), bgi::grInvalidDriver);
  EXPECT_EQ(bgi::GraphResult(), bgi::grOk) << "reading the result resets it";
}

TEST_F(RegistrationTest, ImageBindsToTheBuiltInEntryOfItsName) {
  // Slots count from zero, so the sixth and last built-in entry is 5.
  EXPECT_EQ(bgi::RegisterBgiDriver(DriverImage("EGA")), 2);
  EXPECT_EQ(bgi::RegisterBgiDriver(DriverImage("IBM8514")), 5);
}

TEST_F(RegistrationTest, DamagedDriverImagesAreRefused) {
  // Without this entry a sound image would get grInvalidDriver too, and the cases below would
  // prove nothing about the damage.
  bgi::InstallUserDriver("SVGA256", AnyHardware);
  const std::vector<std::uint8_t> good = Copy(assets::Svga256DriverFile);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> image;
    int expected;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}, bgi::grInvalidDriver});
  cases.push_back({"a font image", Copy(assets::TriplexFontFile), bgi::grInvalidDriver});
  cases.push_back({"truncated", std::vector<std::uint8_t>(good.begin(), good.end() - 3), bgi::grInvalidDriver});
  // The checksum is left as it was, so a single flipped bit must be noticed wherever it falls: in
  // the first byte, inside the header, near the end or in the last byte.
  for (std::size_t at : {std::size_t{0}, std::size_t{7}, good.size() - 6, good.size() - 1}) {
    std::vector<std::uint8_t> flipped = good;
    flipped[at] ^= 0x20;
    cases.push_back({"a byte changed", flipped, bgi::grInvalidDriver});
  }
  std::vector<std::uint8_t> newer = good;
  // Byte 4 holds the format version. The old sum is cut off and a fresh one appended, so that the
  // version is the one thing wrong and its own error code comes back.
  newer[4] = bgi::format::DriverFormatVersion + 1;
  newer.resize(newer.size() - bgi::format::ChecksumSize);
  bgi::format::AppendChecksum(newer);
  cases.push_back({"an unknown format version", newer, bgi::grInvalidVersion});
  cases.push_back({"a mode that is not 256 colours",
                   [] {
                     std::vector<std::uint8_t> image = DriverImage("SVGA256");
                     // Sets the colour count to 16, low byte first, and redoes the sum so that the
                     // refusal comes from the count.
                     image[19] = 16, image[20] = 0;
                     image.resize(image.size() - bgi::format::ChecksumSize);
                     bgi::format::AppendChecksum(image);
                     return image;
                   }(),
                   bgi::grInvalidDriver});

  for (const Case& test : cases) {
    EXPECT_EQ(bgi::RegisterBgiDriver(test.image), test.expected) << test.what;
  }
  // Nothing refused was bound: starting the entry still finds no driver.
  int driver = bgi::Detect, mode = 0;
  // InitGraph answers through its first argument: Detect goes in, and the error code comes out in
  // its place.
  bgi::InitGraph(driver, mode, "");
  EXPECT_EQ(driver, bgi::grFileNotFound);
}

TEST_F(RegistrationTest, TriplexImageIsFontOne) {
  EXPECT_EQ(bgi::RegisterBgiFont(assets::TriplexFontFile), bgi::TriplexFont);
  EXPECT_EQ(bgi::GraphResult(), bgi::grOk);
}

TEST_F(RegistrationTest, DamagedOrUnknownFontImagesAreRefused) {
  const std::vector<std::uint8_t> good = Copy(assets::TriplexFontFile);
  std::vector<std::uint8_t> flipped = good;
  flipped[good.size() / 2] ^= 0x01;
  std::vector<std::uint8_t> renamed = good;
  renamed[5] = 'X';  // "XRIP": no font of the kernel's has that name
  // With the sum made right again the image gets as far as the name lookup, which has a different
  // error from a damaged image.
  renamed.resize(renamed.size() - bgi::format::ChecksumSize);
  bgi::format::AppendChecksum(renamed);
  // An op that is neither move, draw nor end, with the sum made right again.
  std::vector<std::uint8_t> badOp = good;
  // The strokes lie behind the header and one record per glyph, with the number of glyphs in byte
  // 10.
  const std::size_t strokes = bgi::format::FontHeaderSize + good[10] * bgi::format::GlyphRecordSize;
  // Skips one glyph record to read the first word of the second, an offset counted from the start
  // of the strokes.
  const std::size_t exclamationOps =
      bgi::format::ReadWord(good, bgi::format::FontHeaderSize + bgi::format::GlyphRecordSize);
  badOp[strokes + exclamationOps] = 7;
  badOp.resize(badOp.size() - bgi::format::ChecksumSize);
  bgi::format::AppendChecksum(badOp);

  EXPECT_EQ(bgi::RegisterBgiFont({}), bgi::grInvalidFont);
  EXPECT_EQ(bgi::RegisterBgiFont(assets::Svga256DriverFile), bgi::grInvalidFont);
  EXPECT_EQ(bgi::RegisterBgiFont(std::span(good).first(good.size() - 1)), bgi::grInvalidFont);
  EXPECT_EQ(bgi::RegisterBgiFont(flipped), bgi::grInvalidFont);
  EXPECT_EQ(bgi::RegisterBgiFont(badOp), bgi::grInvalidFont);
  EXPECT_EQ(bgi::RegisterBgiFont(renamed), bgi::grInvalidFontNum);
  // Six refusals came before this and the result holds the last one, so the renamed font has to
  // stay last.
  EXPECT_EQ(bgi::GraphResult(), bgi::grInvalidFontNum);
}

TEST_F(RegistrationTest, TableTakesTenDriversAtMost) {
  const char* names[] = {"ONE", "TWO", "THREE", "FOUR"};
  // Six built-in entries and these four fill the table, with answers 7 to 10.
  for (int index = 0; index < 4; ++index) EXPECT_EQ(bgi::InstallUserDriver(names[index], AnyHardware), 7 + index);
  EXPECT_EQ(bgi::InstallUserDriver("FIVE", AnyHardware), bgi::grError);
  // The name is looked up before the table is found to be full.
  EXPECT_EQ(bgi::InstallUserDriver("FOUR", AnyHardware), 10) << "an entry already there is still found";
}

}  // namespace
