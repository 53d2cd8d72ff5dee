#pragma once
#include <filesystem>

namespace host {

// A file written under a temporary name beside its own, and renamed to it when complete, so that
// a run that fails leaves neither a half-written file nor a lost earlier one. A part never
// completed is removed.
class PartFile {
 public:
  explicit PartFile(const std::filesystem::path& path);
  ~PartFile();
  PartFile(const PartFile&) = delete;
  PartFile& operator=(const PartFile&) = delete;

  const std::filesystem::path& Part() const { return part; }
  // Throws std::runtime_error with a one-line reason when the rename fails.
  void Complete();

 private:
  std::filesystem::path path, part;
  bool completed = false;
};

}  // namespace host
