#pragma once
#include <filesystem>
#include <string>

#include "Options.h"

namespace host {

// Reads a script: one `--at`'s words a line, as a record writes them; blank lines and lines
// that start with '#' are passed over, and so is a UTF-8 byte-order mark at the start. Its lines
// count as if they stood on the command line where the script is named. A plain file, a pipe or
// a FIFO, of at most 64 MiB and lines of at most 8 KiB. Returns one line naming the file and the
// bad line's number with what is wrong, or nothing.
std::string ReadScript(const std::filesystem::path& path, HostOptions& options);

}  // namespace host
