// The files a command line names as input, scripts and modules, whatever stands under the name:
// each answer is at once, one line, and nothing is read that cannot be used.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "support/ChildProcess.h"
#include "support/Files.h"

namespace {

const std::filesystem::path Hsc = std::filesystem::path(NIGHTFERRY_BINARY_DIR) / "tools/hsc/nightferry-hsc";
const std::filesystem::path Song = std::filesystem::path(NIGHTFERRY_SOURCE_DIR) / "src/intro/assets/song.hsc";

// A run that waits on its input, or reads on and on, is ended by an alarm long before the test's
// own time limit, and fails its case.
bool Alarm() {
  ::alarm(60);
  return true;
}

TEST(InputFile, EachKindOfFileUnderAnInputsNameGetsItsAnswerAtOnce) {
  testing_support::TempFolder folder;
  const std::filesystem::path& here = folder.Path();
  ASSERT_EQ(::mkfifo((here / "fifo").c_str(), 0600), 0);
  std::ofstream(here / "huge.hsc").close();
  std::filesystem::resize_file(here / "huge.hsc", std::uintmax_t{1} << 40);  // a tebibyte, sparse
  std::filesystem::create_symlink(Song, here / "link.hsc");
  std::filesystem::create_symlink(here / "gone.hsc", here / "dangling.hsc");
  std::ofstream(here / "bom.txt") << "\xEF\xBB\xBF# a script saved with a byte-order mark\n0.5:key=a\n";
  std::ofstream(here / "long.txt") << "0.5:key=a\n# " << std::string(9000, 'x') << "\n";
  struct Case {
    std::filesystem::path tool;
    std::vector<std::string> arguments;
    int exitCode;
    std::string line;  // the one line on standard error
  };
  const std::vector<std::string> untilOne = {"--headless", "--until", "1", "--script"};
  auto script = [&untilOne](const std::string& file) {
    std::vector<std::string> arguments = untilOne;
    arguments.push_back(file);
    return arguments;
  };
  const Case cases[] = {
      {testing_support::ProgramPath(), script("/dev/zero"), 2,
       "nightferry: cannot read the script /dev/zero: more than 67108864 bytes"},
      {testing_support::ProgramPath(), script("long.txt"), 2, "nightferry: long.txt:2: longer than 8192 bytes"},
      {testing_support::ProgramPath(), script("bom.txt"), 124,
       "nightferry: the program was still running at 1.000 s; stopped"},
      {testing_support::ProgramPath(), script("/dev/null"), 124,
       "nightferry: the program was still running at 1.000 s; stopped"},
      {testing_support::ProgramPath(), script("."), 2, "nightferry: cannot read the script .: a folder"},
      {Hsc, {"trace", "fifo", "--ticks", "3"}, 2, "nightferry-hsc: cannot read \"fifo\": not a plain file"},
      {Hsc, {"trace", "/dev/zero", "--ticks", "3"}, 2, "nightferry-hsc: cannot read \"/dev/zero\": not a plain file"},
      {Hsc,
       {"trace", "huge.hsc", "--ticks", "3"},
       2,
       "nightferry-hsc: cannot read \"huge.hsc\": more than 59188 bytes"},
      {Hsc,
       {"trace", "dangling.hsc", "--ticks", "3"},
       2,
       "nightferry-hsc: cannot read \"dangling.hsc\": No such file or directory"},
      {Hsc, {"trace", "link.hsc", "--ticks", "1"}, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    testing_support::ToolRun ran = testing_support::RunTool(c.tool, c.arguments, {.folder = here, .prepare = Alarm});
    EXPECT_EQ(ran.exitCode, c.exitCode);
    EXPECT_EQ(ran.errors, c.line.empty() ? "" : c.line + "\n");
  }
}

}  // namespace
