#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "SourceLocation.h"

// The runtime's files, over the DOS file services. A failure ends the program with the DOS
// error code ("Runtime error 2 at ..."), a short read with 100, a short write with 101, unless
// the I/O check is off for the call: then the error waits in IOResult.
namespace crt {

constexpr int ReadError = 100;
constexpr int WriteError = 101;

enum class IoCheck { On, Off };

// A byte-stream text file with a small buffer: each character written reaches the file as one
// byte, unchanged, and nothing is added at close.
struct TextFile {
  std::string name;
  int handle = -1;
  std::uint8_t buffer[128] = {};
  std::size_t buffered = 0;
};

// A file read and written in records; the system uses records of one byte.
struct UntypedFile {
  std::string name;
  int handle = -1;
  std::uint16_t recordSize = 128;
};

void Assign(TextFile& file, std::string_view name);
void Assign(UntypedFile& file, std::string_view name);
void Rewrite(TextFile& file, SourceLocation place = SourceLocation::current());
void Write(TextFile& file, char character, SourceLocation place = SourceLocation::current());
void Close(TextFile& file, SourceLocation place = SourceLocation::current());
void Erase(TextFile& file, SourceLocation place = SourceLocation::current());

void Reset(UntypedFile& file, std::uint16_t recordSize, IoCheck check = IoCheck::On,
           SourceLocation place = SourceLocation::current());
std::int32_t FileSize(UntypedFile& file, SourceLocation place = SourceLocation::current());
void BlockRead(UntypedFile& file, std::span<std::uint8_t> records, SourceLocation place = SourceLocation::current());
void Close(UntypedFile& file, SourceLocation place = SourceLocation::current());

// The error left by the last call made with the I/O check off, cleared by reading it.
int IOResult();

}  // namespace crt
