/*
 * Keeps the temporary name and sees to its rename or removal; writing the part is left to the
 * caller.
 */
#include "PartFile.h"

#include <unistd.h>

#include <stdexcept>
#include <string>

namespace host {

PartFile::PartFile(const std::filesystem::path& path) : path(path), part(path) {
  // The process id keeps two runs that write the same path apart.
  part += ".part-" + std::to_string(::getpid());
}

PartFile::~PartFile() {
  if (completed) return;
  std::error_code ignored;
  std::filesystem::remove(part, ignored);
}

void PartFile::Complete() {
  std::error_code error;
  std::filesystem::rename(part, path, error);
  if (error) throw std::runtime_error("cannot write " + path.string() + ": " + error.message());
  // Set only after the rename, so that the destructor still removes the part when it fails.
  completed = true;
}

}  // namespace host
