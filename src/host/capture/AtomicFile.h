#pragma once
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace host {

// What an AtomicFile throws when the disk it writes on (or its user's quota there) is full: the
// write may be tried again once another capture on that disk has made room.
class DiskFull : public std::runtime_error {
 public:
  DiskFull(const std::string& line, dev_t fullDisk) : std::runtime_error(line), disk(fullDisk) {}
  dev_t disk;
};

// A file that appears under its name only once it is whole. It is written under a temporary
// name beside the target (same folder, so the final rename cannot cross file systems) and
// renamed into place by Commit; until then a file already under the name stays as it was.
// Every failure throws std::runtime_error with one line, "cannot write TARGET: reason". An
// AtomicFile destroyed without a Commit removes its temporary. The temporary is named
// `.NAME.PID-N.part`; one that a dead run left (its process gone: a SIGKILL, a crash) is removed
// by the next AtomicFile of that name.
//
// Write through exactly one of: Write and WriteAt, or TemporaryPath (a library that opens the
// file by name; it must have closed it before Commit).
//
// A target that names standard output (CaptureName.h) is written there as it comes, through a
// descriptor of its own (Descriptor, for a library that takes one, in place of TemporaryPath);
// WriteAt cannot go back on a stream, Write ends quietly when the reader goes away (a closed
// pipe), and Commit closes that descriptor.
class AtomicFile {
 public:
  explicit AtomicFile(std::filesystem::path targetPath);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // A write that fails leaves the file as it was before it, so that it may be tried again.
  void Write(std::span<const std::uint8_t> bytes);
  void Write(std::string_view text);
  // Writes over what the file holds at `offset` (a header completed at the end).
  void WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes);
  const std::filesystem::path& TemporaryPath() const { return temporary; }
  bool IsStandardOutput() const { return standardOutput; }
  int Descriptor() const { return descriptor; }
  const std::filesystem::path& Target() const { return target; }

  // For a file that a crash must not take with it (a log): puts it under its name now, replacing
  // what was there, so that the name shows every byte written from then on. Commit still puts it
  // in place at the end, so that of several writers of one name the last to finish keeps it.
  // False, and nothing changed, where the file system gives a file no second name (no hard links).
  bool PublishNow();

  // Writes out what is buffered and closes the file, checking each step: it is whole under its
  // temporary name. Files that take their names together are each completed before any commits.
  void Complete();
  // Completes the file, if that is not done, and renames it into place.
  void Commit();
  // The disk the file is written on.
  dev_t Disk() const;
  // The one line of a failure of this file with that reason.
  std::string FailureLine(std::string_view reason) const;
  // Throws the one-line error for this file with that reason, or that error's (DiskFull for a
  // full disk).
  [[noreturn]] void Fail(std::string_view reason) const;
  [[noreturn]] void Fail(int error) const;

 private:
  void CloseChecked();
  // A name for a temporary beside the target that no other writer uses.
  std::filesystem::path FreshTemporaryName() const;

  std::filesystem::path target;
  std::filesystem::path temporary;
  bool standardOutput = false;
  bool readerGone = false;  // standard output's, which takes no more
  int descriptor = -1;
  std::uint64_t written = 0;  // by Write
  bool completed = false;
  bool committed = false;
};

// Why nothing can be written at `target` (no such folder, not writable, a folder under that
// name, another's file in a sticky folder), as the one line an AtomicFile would throw; empty
// when a capture can be written there. It tries: a temporary file is made beside the target and
// removed again; and it checks that the rename may replace a file already under the name.
std::string WhyNotWritable(const std::filesystem::path& target);

}  // namespace host
