#pragma once
#include <filesystem>
#include <string>

#include "Options.h"

namespace host {

// Reads a script: one `--at`'s words a line, as a record writes them; blank lines and lines
// that start with '#' are passed over. Its lines count as if they stood on the command line
// where the script is named. Returns one line naming the file and the bad line's number with
// what is wrong, or nothing.
std::string ReadScript(const std::filesystem::path& path, HostOptions& options);

}  // namespace host
