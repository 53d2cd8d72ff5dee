// The build installed into a folder of its own, as `cmake --install` and the Debian package put
// it: every file in its place, and the installed program finding its installed video module.
#include <gtest/gtest.h>

#include <sstream>

#include "support/ChildProcess.h"
#include "support/Files.h"
#include "support/MediaReader.h"
#include "support/PngReader.h"

using testing_support::RunTool;
using testing_support::TempFolder;
using testing_support::ToolRun;

namespace {

class Install : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    prefix = new TempFolder;
    ToolRun install = RunTool(NIGHTFERRY_CMAKE, {"--install", NIGHTFERRY_BINARY_DIR, "--prefix", Prefix().string()});
    ASSERT_EQ(install.exitCode, 0) << install.errors;
  }
  static void TearDownTestSuite() { delete prefix; }
  static std::filesystem::path Prefix() { return std::filesystem::canonical(prefix->Path()); }

  static TempFolder* prefix;
};
TempFolder* Install::prefix = nullptr;

// The value of `key` in a desktop entry's text; empty when it has none.
std::string DesktopValue(const std::string& entry, const std::string& key) {
  std::istringstream lines(entry);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  }
  return {};
}

TEST_F(Install, PutsTheProgramsPagesMenuEntryAndIconUnderThePrefix) {
  for (const char* file :
       {"bin/nightferry", "bin/nightferry-hsc", "share/man/man6/nightferry.6.gz", "share/man/man1/nightferry-hsc.1.gz",
        "share/applications/nightferry.desktop", "share/icons/hicolor/256x256/apps/nightferry.png",
        "share/doc/nightferry/copyright", "share/doc/nightferry/NOTICE"}) {
    EXPECT_TRUE(std::filesystem::is_regular_file(Prefix() / file)) << file;
  }
  testing_support::StoredPng icon =
      testing_support::ReadPng(Prefix() / "share/icons/hicolor/256x256/apps/nightferry.png");
  EXPECT_EQ(icon.width, 256);
  EXPECT_EQ(icon.height, 256);
}

// Each page as man shows it, with groff's warnings on: none, and the sections a reader looks for.
TEST_F(Install, ManualPagesReadWithoutWarnings) {
  for (const char* page : {"share/man/man6/nightferry.6.gz", "share/man/man1/nightferry-hsc.1.gz"}) {
    ToolRun shown = RunTool("man", {"--warnings", "-l", (Prefix() / page).string()}, {.environment = {"MANWIDTH=80"}});
    EXPECT_EQ(shown.exitCode, 0) << page;
    EXPECT_EQ(shown.errors, "") << page;
    for (const char* heading : {"NAME", "SYNOPSIS", "DESCRIPTION", "EXIT STATUS"}) {
      EXPECT_NE(shown.out.find("\n" + std::string(heading) + "\n"), std::string::npos) << page << ": " << heading;
    }
  }
}

// Both installed programs start from the prefix alone and say their version.
TEST_F(Install, BothInstalledProgramsSayTheirVersion) {
  for (const char* program : {"nightferry", "nightferry-hsc"}) {
    ToolRun version = RunTool(Prefix() / "bin" / program, {"--version"});
    EXPECT_EQ(version.exitCode, 0) << program << ": " << version.errors;
    EXPECT_EQ(version.out.rfind(std::string(program) + " " + NIGHTFERRY_PROJECT_VERSION, 0), 0u) << version.out;
  }
}

// The menu starts the installed program by name and shows the installed icon.
TEST_F(Install, TheMenuEntryIsValidAndNamesWhatIsInstalled) {
  std::filesystem::path entry = Prefix() / "share/applications/nightferry.desktop";
  ToolRun validated = RunTool("desktop-file-validate", {entry.string()});
  EXPECT_EQ(validated.exitCode, 0);
  EXPECT_EQ(validated.out + validated.errors, "");
  std::string text = testing_support::ReadFile(entry);
  EXPECT_TRUE(std::filesystem::exists(Prefix() / "bin" / DesktopValue(text, "Exec")));
  EXPECT_TRUE(
      std::filesystem::exists(Prefix() / "share/icons/hicolor/256x256/apps" / (DesktopValue(text, "Icon") + ".png")));
}

// The installed program loads the video module installed beside it, not the build's: the
// dynamic loader names the file it maps.
TEST_F(Install, TheInstalledProgramWritesAVideoWithTheInstalledModule) {
  TempFolder run;
  std::filesystem::path video = run.Path() / "short.mkv";
  ToolRun headless =
      RunTool(Prefix() / "bin/nightferry",
              {"--headless", "--time-of-day", "23:45:10.00", "--until", "0.5", "--video", video.string()},
              {.folder = run.Path(), .environment = {"LD_DEBUG=files"}});
  EXPECT_EQ(headless.exitCode, 124);
  std::istringstream lines(headless.errors);
  std::vector<std::filesystem::path> loaded;
  for (std::string line; std::getline(lines, line);) {
    std::size_t start = line.find("file=");
    if (start == std::string::npos || line.find("dynamically loaded by") == std::string::npos) continue;
    std::string path = line.substr(start + 5, line.find(' ', start) - start - 5);
    if (path.find("libnightferry_media.so") != std::string::npos) loaded.push_back(std::filesystem::canonical(path));
  }
  ASSERT_EQ(loaded.size(), 1u) << headless.errors.substr(0, 2000);
  EXPECT_EQ(std::filesystem::relative(loaded.front(), Prefix()).string().substr(0, 3), "lib") << loaded.front();
  testing_support::MediaContents contents = testing_support::ReadMedia(video);
  EXPECT_EQ(contents.error, "");
  EXPECT_EQ(contents.video.width, 1600);
  EXPECT_EQ(contents.video.frameTimes.size(), 36u);  // the start and the 35 refreshes to 0.5 s
}

}  // namespace
