#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

namespace host {

// What an input may be besides a plain file: nothing, or a stream read to its end (a pipe, a
// FIFO, a device such as /dev/stdin).
enum class InputKind { PlainFile, PlainFileOrStream };

// A file that a command line names as input, read whole. Throws std::runtime_error with the
// reason alone, for the caller's line: it cannot be opened or read; it is a folder, or not a
// plain file where one is asked for (found out without waiting on a FIFO); or it holds more than
// `most` bytes (a plain file's size is looked at before anything is read; a stream is read no
// further than the chunk that goes past `most`).
std::string ReadInputFile(const std::filesystem::path& path, std::size_t most, InputKind kind);

}  // namespace host
