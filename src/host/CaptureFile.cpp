/*
 * Gives files their final name only after they are written in full, by way of a temporary file in
 * the same folder, since a rename cannot cross file systems.
 */
#include "CaptureFile.h"

#include <unistd.h>

#include <stdexcept>
#include <system_error>

namespace host {

std::filesystem::path TemporaryBeside(const std::filesystem::path& path) {
  std::filesystem::path temporary = path;
  // The process id keeps two processes writing the same target apart.
  temporary += ".partial-" + std::to_string(getpid());
  return temporary;
}

void MoveIntoPlace(const std::filesystem::path& temporary, const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (!error) return;
  // A separate code, so that the clean-up cannot overwrite the rename's error reported below.
  std::error_code ignored;
  std::filesystem::remove(temporary, ignored);
  throw std::runtime_error("cannot write " + path.string() + ": " + error.message());
}

void WriteThroughTemporary(const std::filesystem::path& path,
                           const std::function<void(const std::filesystem::path&)>& write) {
  std::filesystem::path temporary = TemporaryBeside(path);
  try {
    write(temporary);
  } catch (...) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    throw;
  }
  MoveIntoPlace(temporary, path);
}

}  // namespace host
