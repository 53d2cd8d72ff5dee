#pragma once
#include <filesystem>
#include <functional>

namespace host {

// A capture is written under a temporary name beside its file and renamed into place only when
// it is complete, so that no half-written file ever carries the final name.
std::filesystem::path TemporaryBeside(const std::filesystem::path& path);
// Renames the complete `temporary` to `path`; throws std::runtime_error (and removes it) when it
// cannot be.
void MoveIntoPlace(const std::filesystem::path& temporary, const std::filesystem::path& path);
// Calls write(temporary) and moves the result into place; when write throws, the temporary file
// is removed and the error goes on.
void WriteThroughTemporary(const std::filesystem::path& path,
                           const std::function<void(const std::filesystem::path&)>& write);

}  // namespace host
