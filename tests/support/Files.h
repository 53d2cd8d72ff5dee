#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace testing_support {

// A whole file's bytes; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);
// The same bytes as unsigned numbers, for binary layouts.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path);

// The `count`-byte little-endian number at `at`, as a WAV header stores its sizes; `bytes` may
// hold chars or unsigned bytes.
template <typename Bytes>
std::uint64_t Little(const Bytes& bytes, std::size_t at, int count) {
  std::uint64_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

// The names in a folder, hidden ones included.
std::set<std::string> FolderNames(const std::filesystem::path& folder);

// A fresh temporary folder, removed again with everything in it unless kept.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  const std::filesystem::path& Path() const { return path; }
  // Leaves the folder in place, for a failure's files to be looked at.
  void Keep() { kept = true; }

 private:
  std::filesystem::path path;
  bool kept = false;
};

// `folder` as the current directory, where DOS's files land, until this goes: then the one
// before it again, however the test left.
class InsideFolder {
 public:
  explicit InsideFolder(const std::filesystem::path& folder);
  ~InsideFolder();
  InsideFolder(const InsideFolder&) = delete;
  InsideFolder& operator=(const InsideFolder&) = delete;

 private:
  std::filesystem::path before;
};

}  // namespace testing_support
