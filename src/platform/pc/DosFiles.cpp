#include "DosFiles.h"

#include <cerrno>
#include <string>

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
    case EEXIST: return dos_error::AccessDenied;
    default: return otherwise;
  }
}
}  // namespace

bool IsPlainDosName(std::string_view name) {
  if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
  for (char c : name) {
    auto code = static_cast<unsigned char>(c);
    if (code < 0x20 || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?') return false;
  }
  return true;
}

DosFiles::DosFiles(std::filesystem::path folder) : folder(std::move(folder)) {}

DosFiles::~DosFiles() {
  for (std::FILE* file : files) {
    if (file != nullptr) std::fclose(file);
  }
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

std::FILE* DosFiles::FileForCall(DosCall call, std::uint16_t handle, DosResult& result) {
  if (TakeInjectedFailure(call, result)) return nullptr;
  std::FILE* file = nullptr;
  if (handle >= FirstFileHandle && handle < FirstFileHandle + HandleCount) file = files[handle - FirstFileHandle];
  if (file == nullptr) result.error = dos_error::InvalidHandle;
  return file;
}

DosResult DosFiles::OpenAs(std::string_view name, const char* hostMode) {
  DosResult result;
  if (!IsPlainDosName(name)) {
    result.error = dos_error::PathNotFound;
    return result;
  }
  std::size_t slot = 0;
  while (slot < files.size() && files[slot] != nullptr) ++slot;
  if (slot == files.size()) {
    result.error = dos_error::TooManyOpenFiles;
    return result;
  }
  std::string path = (folder / std::string(name)).string();
  std::FILE* file = std::fopen(path.c_str(), hostMode);
  if (file == nullptr) {
    result.error = DosErrorOf(errno, dos_error::AccessDenied);
    return result;
  }
  std::setvbuf(file, nullptr, _IONBF, 0);  // DOS writes reach the disk at once
  files[slot] = file;
  result.value = static_cast<std::uint32_t>(FirstFileHandle + slot);
  return result;
}

DosResult DosFiles::Create(std::string_view name) {
  WaitForDisk(0);
  DosResult result;
  if (TakeInjectedFailure(DosCall::Create, result)) return result;
  result = OpenAs(name, "w+b");
  if (!result.Failed()) created.insert(folder / std::string(name));
  return result;
}

DosResult DosFiles::Open(std::string_view name, DosOpenMode mode) {
  WaitForDisk(0);
  DosResult result;
  if (TakeInjectedFailure(DosCall::Open, result)) return result;
  switch (mode) {
    case DosOpenMode::Read: return OpenAs(name, "rb");
    case DosOpenMode::Write:
    case DosOpenMode::ReadWrite: return OpenAs(name, "r+b");
  }
  result.error = dos_error::InvalidAccessCode;
  return result;
}

DosResult DosFiles::Close(std::uint16_t handle) {
  WaitForDisk(0);
  DosResult result;
  std::FILE* file = FileForCall(DosCall::Close, handle, result);
  if (file == nullptr) return result;
  files[handle - FirstFileHandle] = nullptr;
  if (std::fclose(file) != 0) result.error = DosErrorOf(errno, dos_error::WriteFault);
  return result;
}

DosResult DosFiles::Read(std::uint16_t handle, std::span<std::uint8_t> buffer) {
  WaitForDisk(buffer.size());
  DosResult result;
  std::FILE* file = FileForCall(DosCall::Read, handle, result);
  if (file == nullptr) return result;
  std::size_t count = std::fread(buffer.data(), 1, buffer.size(), file);
  if (count < buffer.size() && std::ferror(file)) {
    result.error = dos_error::ReadFault;
    std::clearerr(file);
    return result;
  }
  result.value = static_cast<std::uint32_t>(count);  // fewer at the end of the file, as DOS does
  return result;
}

DosResult DosFiles::Write(std::uint16_t handle, std::span<const std::uint8_t> data) {
  WaitForDisk(data.size());
  DosResult result;
  std::FILE* file = FileForCall(DosCall::Write, handle, result);
  if (file == nullptr) return result;
  // A full disk shows as fewer bytes written, not as an error, as on DOS.
  result.value = static_cast<std::uint32_t>(std::fwrite(data.data(), 1, data.size(), file));
  std::clearerr(file);
  return result;
}

DosResult DosFiles::Seek(std::uint16_t handle, std::int32_t offset, DosSeekOrigin origin) {
  DosResult result;
  std::FILE* file = FileForCall(DosCall::Seek, handle, result);
  if (file == nullptr) return result;
  int whence = origin == DosSeekOrigin::Start ? SEEK_SET : origin == DosSeekOrigin::Current ? SEEK_CUR : SEEK_END;
  if (std::fseek(file, offset, whence) != 0) {
    result.error = DosErrorOf(errno, dos_error::ReadFault);
    return result;
  }
  result.value = static_cast<std::uint32_t>(std::ftell(file));
  return result;
}

DosResult DosFiles::Delete(std::string_view name) {
  WaitForDisk(0);
  DosResult result;
  if (TakeInjectedFailure(DosCall::Delete, result)) return result;
  if (!IsPlainDosName(name)) {
    result.error = dos_error::PathNotFound;
    return result;
  }
  std::error_code error;
  std::filesystem::path path = folder / std::string(name);
  if (std::filesystem::is_directory(path, error)) {
    result.error = dos_error::AccessDenied;
    return result;
  }
  if (!std::filesystem::remove(path, error)) {
    result.error = error ? DosErrorOf(error.value(), dos_error::AccessDenied) : dos_error::FileNotFound;
  }
  if (!result.Failed()) created.erase(path);
  return result;
}

void DosFiles::DiscardCreatedFiles() {
  for (std::FILE*& file : files) {
    if (file != nullptr) std::fclose(file);
    file = nullptr;
  }
  for (const std::filesystem::path& path : created) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }
  created.clear();
}

}  // namespace pc
