#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The song's score: a readable text that compiles into an HSC-Tracker module.
namespace score {

struct ScoreError : std::runtime_error {
  ScoreError(int lineNumber, const std::string& reason)
      : std::runtime_error("line " + std::to_string(lineNumber) + ": " + reason), line(lineNumber) {}
  int line;
};

// The module for a score text: instruments, order list, every pattern up to the highest one
// the score defines, then one zero byte. Throws ScoreError for the first malformed line.
std::vector<std::uint8_t> CompileScore(std::string_view text);

}  // namespace score
