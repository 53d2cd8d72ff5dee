// One version for both programs, made by the build: the project's, with git's description of
// the sources where they are a working tree of their own.
#include <gtest/gtest.h>

#include <fstream>

#include "support/ChildProcess.h"
#include "support/Files.h"

using testing_support::RunTool;
using testing_support::TempFolder;
using testing_support::ToolRun;

namespace {

const std::filesystem::path HscPath = NIGHTFERRY_BINARY_DIR "/tools/hsc/nightferry-hsc";

TEST(ProgramVersion, BothProgramsSayTheSameVersionOnOneLine) {
  ToolRun program = RunTool(testing_support::ProgramPath(), {"--version"});
  ToolRun tool = RunTool(HscPath, {"--version"});
  for (const ToolRun* run : {&program, &tool}) {
    EXPECT_EQ(run->exitCode, 0) << run->errors;
    EXPECT_EQ(run->errors, "");
    EXPECT_EQ(std::count(run->out.begin(), run->out.end(), '\n'), 1) << run->out;
  }
  ASSERT_EQ(program.out.rfind("nightferry 0.", 0), 0u) << program.out;
  // Everything after the first space is compared, the newline included: from "nightferry 0.3\n"
  // the tool must print "nightferry-hsc 0.3\n".
  EXPECT_EQ(tool.out, "nightferry-hsc " + program.out.substr(program.out.find(' ') + 1));
}

// The build's script, run on sources of three kinds.
std::string VersionOf(const std::filesystem::path& sources, const TempFolder& output) {
  std::filesystem::path header = output.Path() / "NightferryVersion.h";
  ToolRun made =
      RunTool(NIGHTFERRY_CMAKE, {"-DSOURCE=" + sources.string(), "-DVERSION=1.2", "-DOUTPUT=" + header.string(), "-P",
                                 NIGHTFERRY_SOURCE_DIR "/cmake/ProgramVersionScript.cmake"});
  EXPECT_EQ(made.exitCode, 0) << made.errors;
  std::string text = testing_support::ReadFile(header);
  std::size_t quote = text.find('"');
  // The version is what stands between the first and the last quote: in `V "1.2"` they are at 2
  // and 6, so 6 - 2 - 1 = 3 characters are taken. A header without a quote comes back whole, so
  // the failed comparison shows it.
  return quote == std::string::npos ? text : text.substr(quote + 1, text.rfind('"') - quote - 1);
}

TEST(ProgramVersion, ATarballHasTheVersionAndAWorkingTreeItsCommitToo) {
  if (!testing_support::OnPath("git")) GTEST_SKIP() << "no git";
  // The header goes to a folder of its own, so `git add .` below never picks it up.
  TempFolder output;
  TempFolder tree;
  auto git = [&tree](std::vector<std::string> arguments) {
    // The identity is given with each command, so the commit does not depend on the user's git
    // settings.
    arguments.insert(arguments.begin(), {"-C", tree.Path().string(), "-c", "user.name=t", "-c", "user.email=t@t"});
    return RunTool("git", arguments).exitCode;
  };
  std::filesystem::create_directory(tree.Path() / "unpacked");
  std::ofstream(tree.Path() / "unpacked" / "CMakeLists.txt") << "project(x)\n";
  EXPECT_EQ(VersionOf(tree.Path(), output), "1.2") << "no git: a tarball";

  ASSERT_EQ(git({"init", "-q"}), 0);
  ASSERT_EQ(git({"add", "."}), 0);
  ASSERT_EQ(git({"commit", "-qm", "first"}), 0);
  std::string described = VersionOf(tree.Path(), output);
  EXPECT_TRUE(described.starts_with("1.2 (") && described.ends_with(")")) << described;
  // Seven characters of commit and the closing bracket follow the five of "1.2 (", 13 in all.
  EXPECT_EQ(described.size(), std::string("1.2 (").size() + 7 + 1) << described;
  EXPECT_EQ(VersionOf(tree.Path() / "unpacked", output), "1.2") << "a tarball unpacked in another working tree";

  std::ofstream(tree.Path() / "unpacked" / "CMakeLists.txt") << "project(y)\n";
  // The file changed here is a committed one. The expected text drops the last bracket before
  // adding the suffix: "1.2 (abcdef0)" becomes "1.2 (abcdef0-dirty)".
  EXPECT_EQ(VersionOf(tree.Path(), output), described.substr(0, described.size() - 1) + "-dirty)");
}

}  // namespace
