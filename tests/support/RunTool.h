#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

struct ToolRun {
  int exitCode;  // 128 + the signal when one ended it, 127 when it could not be started or waited for
  std::string out;
  std::string errors;
};

// Runs `tool` (a path, or a name looked up on PATH) with `arguments` as they are, no shell in
// between, standard input empty; waits for it and returns what it wrote to standard output and
// standard error.
ToolRun RunTool(const std::filesystem::path& tool, const std::vector<std::string>& arguments);

}  // namespace testing_support
