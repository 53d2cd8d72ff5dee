// The committed Triplex font and SVGA256 driver images: what the kernel relies on in them,
// and that they are exactly what their tools make today.

#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "assets/EmbeddedAssets.h"
#include "bgi/DriverImage.h"
#include "bgi/FontImage.h"
#include "bgi/Graph.h"
#include "support/ChildProcess.h"
#include "support/Files.h"

namespace {

const std::filesystem::path SourceDir = NIGHTFERRY_SOURCE_DIR;
const std::filesystem::path ToolsDir = std::filesystem::path(NIGHTFERRY_BINARY_DIR) / "tools";

using testing_support::ReadBytes;

// Runs a tool with `arguments` and an output file in a scratch folder; returns what it wrote.
std::vector<std::uint8_t> Make(const std::filesystem::path& tool, std::vector<std::string> arguments) {
  EXPECT_TRUE(std::filesystem::exists(tool)) << tool << " is missing: build it";
  const testing_support::TempFolder scratch;
  const std::filesystem::path made = scratch.Path() / "image";
  arguments.push_back(made);
  const testing_support::ToolRun run = testing_support::RunTool(tool, arguments);
  EXPECT_EQ(run.exitCode, 0) << tool << ": " << run.errors;
  return ReadBytes(made);
}

TEST(FontAndDriverImages, AreWhatTheirToolsMakeNow) {
  const std::vector<std::uint8_t> font =
      Make(ToolsDir / "triplex-font/make-triplex-font", {"/usr/share/hershey-fonts/rowmant.jhf"});
  EXPECT_TRUE(font == ReadBytes(SourceDir / "src/intro/assets/triplex-font.bin"))
      << "triplex-font.bin is stale: rebuild it with the triplex-font-asset target and commit it";
  const std::vector<std::uint8_t> driver = Make(ToolsDir / "svga256-driver/make-svga256-driver", {});
  EXPECT_TRUE(driver == ReadBytes(SourceDir / "src/intro/assets/svga256-driver.bgi"))
      << "svga256-driver.bgi is stale: rebuild it with the svga256-driver-asset target and commit it";
}

TEST(FontAndDriverImages, DriverOffers320By200Through13h) {
  bgi::DriverImage driver;
  ASSERT_EQ(bgi::ReadDriverImage(assets::Svga256DriverFile, driver), bgi::grOk);
  EXPECT_EQ(driver.name, "SVGA256");
  ASSERT_EQ(driver.modes.size(), 1u);
  EXPECT_EQ(driver.modes[0].biosMode, 0x13);
  EXPECT_EQ(driver.modes[0].width, 320);
  EXPECT_EQ(driver.modes[0].height, 200);
}

// The scene's side column sets characters at a 14-pixel pitch at size 1 (3/5 of the design size).
TEST(FontAndDriverImages, FontHoldsPrintableAsciiWithAdvancesThatFitTheSideColumnPitch) {
  bgi::StrokedFont font;
  ASSERT_EQ(bgi::ReadFontImage(assets::TriplexFontFile, font), bgi::grOk);
  EXPECT_EQ(font.name, "TRIP");
  EXPECT_EQ(font.Find(' ' - 1), nullptr);
  EXPECT_EQ(font.Find('~' + 1), nullptr);
  for (int code = ' '; code <= '~'; ++code) {
    const bgi::Glyph* glyph = font.Find(static_cast<unsigned char>(code));
    ASSERT_NE(glyph, nullptr) << code;
    const double sizeOneAdvance = glyph->advance * 3.0 / 5.0 / 16.0;
    EXPECT_LE(sizeOneAdvance, 14.0) << static_cast<char>(code);
    EXPECT_GE(sizeOneAdvance, 4.0) << static_cast<char>(code);
    EXPECT_EQ(glyph->points.empty(), code == ' ') << static_cast<char>(code);
  }
}

}  // namespace
