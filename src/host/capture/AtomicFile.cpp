#include "AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "CaptureName.h"
#include "host/message/Quoted.h"

namespace host {

namespace {
std::string Reason(int error) { return std::strerror(error); }

// Hidden, and named after its process, so that no two writers ever share one and a later run
// can tell a dead writer's.
std::string TemporaryName(const std::string& name, pid_t process, unsigned number) {
  return "." + name + "." + std::to_string(process) + "-" + std::to_string(number) + ".part";
}

// The process whose temporary of `name` that file is, or 0 when it is none.
pid_t TemporaryOwner(std::string_view file, const std::string& name) {
  const std::string prefix = "." + name + ".";
  if (!file.starts_with(prefix) || !file.ends_with(".part")) return 0;
  std::string_view numbers = file.substr(prefix.size(), file.size() - prefix.size() - 5);
  std::size_t dash = numbers.find('-');
  auto digits = [](std::string_view text) {
    return !text.empty() && text.size() < 10 && text.find_first_not_of("0123456789") == std::string_view::npos;
  };
  if (dash == std::string_view::npos || !digits(numbers.substr(0, dash)) || !digits(numbers.substr(dash + 1))) {
    return 0;
  }
  return static_cast<pid_t>(std::stol(std::string(numbers.substr(0, dash))));
}

// The temporaries of that name whose process is gone: no later rename will want them.
void RemovePartsOfDeadRuns(const std::filesystem::path& target) {
  std::filesystem::path folder = target.parent_path();
  std::string name = target.filename().string();
  std::error_code error;
  for (std::filesystem::directory_iterator entry(folder.empty() ? "." : folder, error), end; !error && entry != end;
       entry.increment(error)) {
    pid_t owner = TemporaryOwner(entry->path().filename().string(), name);
    // EPERM: alive, another user's.
    if (owner > 0 && ::kill(owner, 0) != 0 && errno == ESRCH) ::unlink(entry->path().c_str());
  }
}

// Why the rename that ends a capture could not replace the file under its name: in a sticky
// folder (/tmp) only the file's owner, the folder's or root may. Trying the rename itself would
// replace the file, so the kernel's rule is weighed instead.
std::string WhyNotReplaceable(const std::filesystem::path& target) {
  std::filesystem::path folder = target.parent_path();
  struct stat existing {};
  struct stat holder {};
  if (::lstat(target.c_str(), &existing) != 0 || ::stat(folder.empty() ? "." : folder.c_str(), &holder) != 0) {
    return {};
  }
  uid_t user = ::geteuid();
  if ((holder.st_mode & S_ISVTX) == 0 || user == 0 || existing.st_uid == user || holder.st_uid == user) return {};
  return Reason(EPERM);
}

// Puts the bytes out through `put(from, count, done)`, as many calls as it takes; returns 0, or
// the error that stopped it.
template <typename Put>
int PutAll(std::span<const std::uint8_t> bytes, Put put) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t wrote = put(bytes.data() + done, bytes.size() - done, done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) return errno;
    if (wrote == 0) return ENOSPC;
    done += static_cast<std::size_t>(wrote);
  }
  return 0;
}
}  // namespace

AtomicFile::AtomicFile(std::filesystem::path targetPath) : target(std::move(targetPath)) {
  standardOutput = host::IsStandardOutput(target);
  if (standardOutput) {
    // A descriptor of its own, so that closing it leaves the process's standard output open.
    descriptor = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    if (descriptor < 0) Fail(Reason(errno));
    return;
  }
  std::filesystem::path name = target.filename();
  if (name.empty() || name == "." || name == "..") Fail("not a file name");
  std::error_code ignored;
  std::filesystem::file_status existing = std::filesystem::status(target, ignored);
  if (std::filesystem::is_directory(existing)) Fail("a folder has that name");
  // A device or a FIFO under the name would be replaced by the rename, not written to.
  if (std::filesystem::exists(existing) && !std::filesystem::is_regular_file(existing)) Fail("not a plain file");
  RemovePartsOfDeadRuns(target);
  for (;;) {
    temporary = FreshTemporaryName();
    descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (descriptor >= 0) return;
    if (errno != EEXIST) Fail(errno);
  }
}

std::filesystem::path AtomicFile::FreshTemporaryName() const {
  static std::atomic<unsigned> counter{0};
  std::filesystem::path name = target;
  name.replace_filename(TemporaryName(target.filename().string(), ::getpid(), counter++));
  return name;
}

AtomicFile::~AtomicFile() {
  if (descriptor >= 0) ::close(descriptor);
  if (!committed && !standardOutput) ::unlink(temporary.c_str());
}

std::string AtomicFile::FailureLine(std::string_view reason) const {
  std::string name = standardOutput ? "standard output" : Quoted(target.string(), LongestQuotedPath);
  return "cannot write " + name + ": " + std::string(reason);
}

void AtomicFile::Fail(std::string_view reason) const { throw std::runtime_error(FailureLine(reason)); }

void AtomicFile::Fail(int error) const {
  if (error == ENOSPC || error == EDQUOT) throw DiskFull(FailureLine(Reason(error)), Disk());
  Fail(Reason(error));
}

dev_t AtomicFile::Disk() const {
  struct stat folder {};
  return ::stat(target.parent_path().empty() ? "." : target.parent_path().c_str(), &folder) == 0 ? folder.st_dev : 0;
}

void AtomicFile::Write(std::span<const std::uint8_t> bytes) {
  if (readerGone) return;
  int error = PutAll(bytes, [this](const std::uint8_t* from, std::size_t count, std::size_t) {
    return ::write(descriptor, from, count);
  });
  // A reader that has gone (`| head`) ends the stream; the broken pipe is a stop of its own.
  if (error == EPIPE && standardOutput) readerGone = true;
  if (error != 0 && !readerGone) {
    // What went out of this write is taken back, so that it may be tried again.
    auto kept = static_cast<off_t>(written);
    if (!standardOutput && ::ftruncate(descriptor, kept) == 0) ::lseek(descriptor, kept, SEEK_SET);
    Fail(error);
  }
  written += bytes.size();
}

void AtomicFile::WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
  int error = PutAll(bytes, [this, offset](const std::uint8_t* from, std::size_t count, std::size_t done) {
    return ::pwrite(descriptor, from, count, static_cast<off_t>(offset + done));
  });
  if (error != 0) Fail(error);
}

void AtomicFile::Write(std::string_view text) {
  Write({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

void AtomicFile::CloseChecked() {
  int error = ::close(descriptor) != 0 ? errno : 0;
  descriptor = -1;
  if (error != 0) {
    if (!standardOutput) ::unlink(temporary.c_str());
    Fail(error);
  }
}

bool AtomicFile::PublishNow() {
  if (standardOutput) return false;
  // A second name for the temporary, renamed over the target: the name is never without a file.
  std::filesystem::path second;
  for (;;) {
    second = FreshTemporaryName();
    if (::link(temporary.c_str(), second.c_str()) == 0) break;
    if (errno != EEXIST) return false;
  }
  if (::rename(second.c_str(), target.c_str()) != 0) {
    int error = errno;
    ::unlink(second.c_str());
    Fail(error);
  }
  return true;
}

void AtomicFile::Complete() {
  if (completed) return;
  if (descriptor < 0) Fail("already closed");
  CloseChecked();
  completed = true;
}

void AtomicFile::Commit() {
  if (committed) Fail("already in place");
  Complete();
  committed = true;
  if (standardOutput) return;
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    int error = errno;
    ::unlink(temporary.c_str());
    Fail(error);
  }
  // Published earlier and still under the name, the temporary is the target's other name, which
  // the rename left in place.
  ::unlink(temporary.c_str());
}

std::string WhyNotWritable(const std::filesystem::path& target) {
  try {
    AtomicFile trial(target);
    if (std::string reason = WhyNotReplaceable(target); !reason.empty()) trial.Fail(reason);
    return {};
  } catch (const std::runtime_error& error) {
    return error.what();
  }
}

}  // namespace host
