/*
 * Reads files whole, lists folders, and gives a test its own folder or current directory for as
 * long as an object lives. TempFolder and InsideFolder do their work in the constructor and undo
 * it in the destructor.
 */
#include "support/Files.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>

namespace testing_support {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
  const std::string bytes = ReadFile(path);
  return {bytes.begin(), bytes.end()};
}

std::set<std::string> FolderNames(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

TempFolder::TempFolder() {
  // The process id keeps test processes running side by side apart, the counter the folders within
  // one process.
  static std::atomic<int> counter{0};
  path = std::filesystem::temp_directory_path() /
         ("nightferry-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(path);
}

TempFolder::~TempFolder() {
  if (kept) return;
  // With an error_code, remove_all reports a failure there instead of throwing out of the
  // destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

InsideFolder::InsideFolder(const std::filesystem::path& folder) : before(std::filesystem::current_path()) {
  std::filesystem::current_path(folder);
}

InsideFolder::~InsideFolder() { std::filesystem::current_path(before); }

}  // namespace testing_support
