// Declarations live in headers. An `extern` in a .cpp file repeats what the defining file's
// header says, or stands in for a header that is missing; the embedded assets have theirs
// generated (assets/EmbeddedAssets.h).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "support/Files.h"

namespace {

namespace fs = std::filesystem;

// "folder/file.cpp:line" for every line of a .cpp file under the tree's code folders that
// starts a declaration with `extern` (a linkage block around C headers, `extern "C" {`, declares
// nothing of its own).
std::vector<std::string> ExternDeclarations(const fs::path& root) {
  static const std::regex Declaration(R"(^\s*extern\b(?!\s*"C"))");
  std::vector<std::string> found;
  for (const char* folder : {"src", "tests", "bench", "tools"}) {
    if (!fs::exists(root / folder)) continue;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / folder)) {
      if (!entry.is_regular_file() || entry.path().extension() != ".cpp") continue;
      std::ifstream file(entry.path());
      std::string line;
      for (int number = 1; std::getline(file, line); ++number) {
        if (std::regex_search(line, Declaration)) {
          found.push_back(fs::relative(entry.path(), root).string() + ":" + std::to_string(number));
        }
      }
    }
  }
  return found;
}

TEST(Repository, NoSourceFileDeclaresAnythingExtern) {
  EXPECT_THAT(ExternDeclarations(NIGHTFERRY_SOURCE_DIR), testing::IsEmpty());
}

TEST(Repository, TheCheckFindsAnExternInASourceFileAndLeavesHeadersAlone) {
  testing_support::TempFolder tree;
  fs::create_directories(tree.Path() / "src" / "intro");
  std::ofstream(tree.Path() / "src" / "intro" / "Uses.cpp")
      << "#include <span>\n\n  extern const int Table[4];\n"
      << "// not extern here\nint externCount = 0;\nextern \"C\" {\n}\n";
  std::ofstream(tree.Path() / "src" / "intro" / "Table.h") << "extern const int Table[4];\n";
  EXPECT_THAT(ExternDeclarations(tree.Path()), testing::ElementsAre("src/intro/Uses.cpp:3"));
}

}  // namespace
