#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// A whole file's bytes; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);
// The same bytes as unsigned numbers, for binary layouts.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path);

// A fresh temporary folder, removed again with everything in it.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  const std::filesystem::path& Path() const { return path; }

 private:
  std::filesystem::path path;
};

}  // namespace testing_support
