#include "DosFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <utility>

#include "DiskTime.h"

namespace pc {

namespace {
std::uint16_t DosErrorOf(int hostError, std::uint16_t otherwise) {
  switch (hostError) {
    case ENOENT: return dos_error::FileNotFound;
    case ENOTDIR: return dos_error::PathNotFound;
    case EMFILE:
    case ENFILE: return dos_error::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:
    case ELOOP:  // a symbolic link under the name
    case ENXIO:  // a FIFO or device with nobody behind it
    case ETXTBSY: return dos_error::AccessDenied;
    default: return otherwise;
  }
}

// A descriptor closed when it goes out of scope, unless it was given away.
class OwnedFile {
 public:
  explicit OwnedFile(int descriptor) : file(descriptor) {}
  ~OwnedFile() {
    if (file >= 0) ::close(file);
  }
  OwnedFile(const OwnedFile&) = delete;
  OwnedFile& operator=(const OwnedFile&) = delete;
  int Get() const { return file; }
  int Release() { return std::exchange(file, -1); }

 private:
  int file;
};

bool IsPlainFile(int file) {
  struct stat status {};
  return ::fstat(file, &status) == 0 && S_ISREG(status.st_mode);
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Opening never waits on a FIFO or a device; the file, once known to be plain, is read and
// written blocking as usual.
void MakeBlocking(int file) { ::fcntl(file, F_SETFL, ::fcntl(file, F_GETFL) & ~O_NONBLOCK); }

constexpr int OpenFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
}  // namespace

bool IsPlainDosName(std::string_view name) {
  if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
  for (char c : name) {
    auto code = static_cast<unsigned char>(c);
    if (code < 0x20 || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?') return false;
  }
  return true;
}

DosFiles::DosFiles(const std::filesystem::path& folder) {
  files.fill(-1);
  // A folder that cannot be opened (deleted, unreadable) leaves every call "path not found".
  folderFile = ::open(folder.empty() ? "." : folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

DosFiles::~DosFiles() {
  for (int file : files) {
    if (file >= 0) ::close(file);
  }
  for (const auto& [name, lock] : created) ::close(lock);
  if (folderFile >= 0) ::close(folderFile);
}

// The time passes before the call acts, so a run stopped while the disk works finds the call
// not made, and a failing call costs its time too.
void DosFiles::WaitForDisk(std::size_t bytes) {
  if (diskClock) diskClock(disk_time::CallTime(static_cast<std::int64_t>(bytes)));
}

void DosFiles::FailNext(DosCall call, std::uint16_t error) { injectedFailures[static_cast<int>(call)] = error; }

bool DosFiles::TakeInjectedFailure(DosCall call, DosResult& result) {
  std::uint16_t& error = injectedFailures[static_cast<int>(call)];
  if (error == dos_error::None) return false;
  result.error = error;
  error = dos_error::None;
  return true;
}

int DosFiles::FileForCall(DosCall call, std::uint16_t handle, DosResult& result) {
  if (TakeInjectedFailure(call, result)) return -1;
  int file = -1;
  if (handle >= FirstFileHandle && handle < FirstFileHandle + HandleCount) file = files[handle - FirstFileHandle];
  if (file < 0) result.error = dos_error::InvalidHandle;
  return file;
}

DosResult DosFiles::OpenAs(std::string_view name, int hostFlags) {
  DosResult result;
  if (!IsPlainDosName(name) || folderFile < 0) {
    result.error = dos_error::PathNotFound;
    return result;
  }
  std::size_t slot = 0;
  while (slot < files.size() && files[slot] >= 0) ++slot;
  if (slot == files.size()) {
    result.error = dos_error::TooManyOpenFiles;
    return result;
  }
  std::string hostName(name);
  const bool creating = (hostFlags & O_CREAT) != 0;
  for (;;) {
    OwnedFile file(::openat(folderFile, hostName.c_str(), hostFlags | OpenFlags, 0666));
    if (file.Get() < 0) {
      // Creating in a folder that is gone: DOS says the path is not found.
      result.error = creating && errno == ENOENT ? dos_error::PathNotFound : DosErrorOf(errno, dos_error::AccessDenied);
      return result;
    }
    if (!IsPlainFile(file.Get())) {
      result.error = dos_error::AccessDenied;
      return result;
    }
    if (creating) {
      if (!LockAsOnlyRun(file.Get(), hostName)) continue;
      struct stat status {};
      // A second name for the file would see the song written over someone else's file.
      if (::fstat(file.Get(), &status) != 0 || status.st_nlink != 1) {
        result.error = dos_error::AccessDenied;
        return result;
      }
      if (::ftruncate(file.Get(), 0) != 0) {
        result.error = DosErrorOf(errno, dos_error::AccessDenied);
        return result;
      }
      if (!created.contains(hostName)) {
        // The lock lives with this second descriptor until the delete, past the handle's close.
        int lock = ::fcntl(file.Get(), F_DUPFD_CLOEXEC, 0);
        if (lock < 0) {
          result.error = dos_error::TooManyOpenFiles;
          return result;
        }
        created.emplace(hostName, lock);
      }
    }
    MakeBlocking(file.Get());
    files[slot] = file.Release();
    result.value = static_cast<std::uint32_t>(FirstFileHandle + slot);
    return result;
  }
}

bool DosFiles::NameLeadsTo(const std::string& name, int file) const {
  struct stat named {};
  struct stat opened {};
  return ::fstatat(folderFile, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(file, &opened) == 0 &&
         SameFile(named, opened);
}

bool DosFiles::LockAsOnlyRun(int file, const std::string& name) {
  // Created twice without a delete in between: this run holds the lock already.
  if (auto held = created.find(name); held != created.end()) {
    if (NameLeadsTo(name, held->second)) return NameLeadsTo(name, file);
    ::close(held->second);
    created.erase(held);
  }
  // Polled rather than blocking, so that a run stopped from outside while it waits stops.
  constexpr auto Patience = std::chrono::milliseconds(2);
  while (::flock(file, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK && errno != EINTR) break;  // no locks here (some network folders): go on
    if (waitCheck) waitCheck();
    std::this_thread::sleep_for(Patience);
  }
  return NameLeadsTo(name, file);
}

DosResult DosFiles::Create(std::string_view name) {
  WaitForDisk(0);
  DosResult result;
  if (TakeInjectedFailure(DosCall::Create, result)) return result;
  return OpenAs(name, O_RDWR | O_CREAT);
}

DosResult DosFiles::Open(std::string_view name, DosOpenMode mode) {
  WaitForDisk(0);
  DosResult result;
  if (TakeInjectedFailure(DosCall::Open, result)) return result;
  switch (mode) {
    case DosOpenMode::Read: return OpenAs(name, O_RDONLY);
    case DosOpenMode::Write:
    case DosOpenMode::ReadWrite: return OpenAs(name, O_RDWR);
  }
  result.error = dos_error::InvalidAccessCode;
  return result;
}

DosResult DosFiles::Close(std::uint16_t handle) {
  WaitForDisk(0);
  DosResult result;
  int file = FileForCall(DosCall::Close, handle, result);
  if (file < 0) return result;
  files[handle - FirstFileHandle] = -1;
  if (::close(file) != 0) result.error = DosErrorOf(errno, dos_error::WriteFault);
  return result;
}

DosResult DosFiles::Read(std::uint16_t handle, std::span<std::uint8_t> buffer) {
  WaitForDisk(buffer.size());
  DosResult result;
  int file = FileForCall(DosCall::Read, handle, result);
  if (file < 0) return result;
  std::size_t count = 0;
  while (count < buffer.size()) {
    ssize_t got = ::read(file, buffer.data() + count, buffer.size() - count);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      result.error = dos_error::ReadFault;
      return result;
    }
    if (got == 0) break;  // fewer at the end of the file, as DOS does
    count += static_cast<std::size_t>(got);
  }
  result.value = static_cast<std::uint32_t>(count);
  return result;
}

DosResult DosFiles::Write(std::uint16_t handle, std::span<const std::uint8_t> data) {
  WaitForDisk(data.size());
  DosResult result;
  int file = FileForCall(DosCall::Write, handle, result);
  if (file < 0) return result;
  // A full disk or a file-size limit shows as fewer bytes written, not as an error, as on DOS.
  std::size_t count = 0;
  while (count < data.size()) {
    ssize_t put = ::write(file, data.data() + count, data.size() - count);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) break;
    count += static_cast<std::size_t>(put);
  }
  result.value = static_cast<std::uint32_t>(count);
  return result;
}

DosResult DosFiles::Seek(std::uint16_t handle, std::int32_t offset, DosSeekOrigin origin) {
  DosResult result;
  int file = FileForCall(DosCall::Seek, handle, result);
  if (file < 0) return result;
  int whence = origin == DosSeekOrigin::Start ? SEEK_SET : origin == DosSeekOrigin::Current ? SEEK_CUR : SEEK_END;
  off_t position = ::lseek(file, offset, whence);
  if (position < 0) {
    result.error = DosErrorOf(errno, dos_error::ReadFault);
    return result;
  }
  result.value = static_cast<std::uint32_t>(position);
  return result;
}

DosResult DosFiles::Delete(std::string_view name) {
  WaitForDisk(0);
  DosResult result;
  if (TakeInjectedFailure(DosCall::Delete, result)) return result;
  if (!IsPlainDosName(name) || folderFile < 0) {
    result.error = dos_error::PathNotFound;
    return result;
  }
  std::string hostName(name);
  struct stat status {};
  if (::fstatat(folderFile, hostName.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
    result.error = DosErrorOf(errno, dos_error::FileNotFound);
    return result;
  }
  if (S_ISDIR(status.st_mode)) {
    result.error = dos_error::AccessDenied;
    return result;
  }
  if (::unlinkat(folderFile, hostName.c_str(), 0) != 0) {
    result.error = DosErrorOf(errno, dos_error::AccessDenied);
    return result;
  }
  // Gone from the folder: another run waiting for the name may go on.
  if (auto held = created.find(hostName); held != created.end()) {
    ::close(held->second);
    created.erase(held);
  }
  return result;
}

void DosFiles::DiscardCreatedFiles() {
  for (int& file : files) {
    if (file >= 0) ::close(file);
    file = -1;
  }
  for (const auto& [name, lock] : created) {
    // Only this run's own file: never one that replaced it under the same name.
    if (NameLeadsTo(name, lock)) ::unlinkat(folderFile, name.c_str(), 0);
    ::close(lock);
  }
  created.clear();
}

}  // namespace pc
