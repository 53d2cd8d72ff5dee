/*
 * Gives text and untyped files on DOS handles, reporting failures through RunError with the
 * caller's source location. Assign sets the name, Rewrite or Reset opens the file, and Close sets
 * the handle to -1, as a negative handle counts as not open. Text gathers in the file's own buffer
 * until that is full or the file is closed; BlockRead fills the caller's memory directly.
 */
#include "Files.h"

#include <utility>

#include "Runtime.h"
#include "pc/DosFiles.h"
#include "pc/Services.h"

namespace crt {

namespace {

constexpr int FileNotOpenError = 103;

// Set only by a Reset with its check off; a later failure replaces one not yet read.
int PendingError = 0;

pc::DosFiles& Dos() { return pc::DosFileServices(); }

void Check(const pc::DosResult& result, const SourceLocation& place) {
  if (result.Failed()) RunError(result.error, place);
}

void FlushBuffer(TextFile& file, const SourceLocation& place) {
  if (file.buffered == 0) return;
  pc::DosResult result = Dos().Write(static_cast<std::uint16_t>(file.handle), {file.buffer, file.buffered});
  Check(result, place);
  // DOS reports a full disk as a success with a short count, so the error code alone would miss
  // it.
  if (result.value < file.buffered) RunError(WriteError, place);
  file.buffered = 0;
}

void RequireOpen(int handle, const SourceLocation& place) {
  if (handle < 0) RunError(FileNotOpenError, place);
}

}  // namespace

void Assign(TextFile& file, std::string_view name) {
  // Clears the buffer count and handle too, so an open file must be closed first or its unwritten
  // text is lost.
  file = TextFile{};
  file.name = name;
}

void Assign(UntypedFile& file, std::string_view name) {
  file = UntypedFile{};
  file.name = name;
}

void Rewrite(TextFile& file, SourceLocation place) {
  pc::DosResult result = Dos().Create(file.name);
  Check(result, place);
  file.handle = static_cast<int>(result.value);
  file.buffered = 0;
}

void Write(TextFile& file, char character, SourceLocation place) {
  RequireOpen(file.handle, place);
  file.buffer[file.buffered++] = static_cast<std::uint8_t>(character);
  // Flushing on the last free place keeps room for the next character's store.
  if (file.buffered == sizeof file.buffer) FlushBuffer(file, place);
}

void Close(TextFile& file, SourceLocation place) {
  RequireOpen(file.handle, place);
  FlushBuffer(file, place);
  Check(Dos().Close(static_cast<std::uint16_t>(file.handle)), place);
  file.handle = -1;
}

void Erase(TextFile& file, SourceLocation place) { Check(Dos().Delete(file.name), place); }

void Reset(UntypedFile& file, std::uint16_t recordSize, IoCheck check, SourceLocation place) {
  pc::DosResult result = Dos().Open(file.name, pc::DosOpenMode::Read);
  if (result.Failed()) {
    if (check == IoCheck::On) RunError(result.error, place);
    PendingError = result.error;
    return;
  }
  file.handle = static_cast<int>(result.value);
  // FileSize divides by this, so 0 becomes 1 and the size is counted in bytes.
  file.recordSize = recordSize == 0 ? 1 : recordSize;
}

std::int32_t FileSize(UntypedFile& file, SourceLocation place) {
  RequireOpen(file.handle, place);
  auto handle = static_cast<std::uint16_t>(file.handle);
  // Moving by 0 only reports the position, which is restored below so that the next BlockRead goes
  // on from there.
  pc::DosResult here = Dos().Seek(handle, 0, pc::DosSeekOrigin::Current);
  Check(here, place);
  pc::DosResult end = Dos().Seek(handle, 0, pc::DosSeekOrigin::End);
  Check(end, place);
  Check(Dos().Seek(handle, static_cast<std::int32_t>(here.value), pc::DosSeekOrigin::Start), place);
  // A partial last record is not counted: 1000 bytes in records of 128 give 7.
  return static_cast<std::int32_t>(end.value / file.recordSize);
}

void BlockRead(UntypedFile& file, std::span<std::uint8_t> records, SourceLocation place) {
  RequireOpen(file.handle, place);
  pc::DosResult result = Dos().Read(static_cast<std::uint16_t>(file.handle), records);
  Check(result, place);
  // The span's size is in bytes whatever the record size, and reaching the end of the file early
  // is an error.
  if (result.value < records.size()) RunError(ReadError, place);
}

void Close(UntypedFile& file, SourceLocation place) {
  RequireOpen(file.handle, place);
  Check(Dos().Close(static_cast<std::uint16_t>(file.handle)), place);
  file.handle = -1;
}

// Reading clears the error, so a second call returns 0.
int IOResult() { return std::exchange(PendingError, 0); }

}  // namespace crt
