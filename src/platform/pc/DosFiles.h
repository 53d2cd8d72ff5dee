#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "Time.h"

namespace pc {

// DOS error codes the file services give.
namespace dos_error {
constexpr std::uint16_t None = 0;
constexpr std::uint16_t FileNotFound = 2;
constexpr std::uint16_t PathNotFound = 3;
constexpr std::uint16_t TooManyOpenFiles = 4;
constexpr std::uint16_t AccessDenied = 5;
constexpr std::uint16_t InvalidHandle = 6;
constexpr std::uint16_t InvalidAccessCode = 12;
constexpr std::uint16_t WriteFault = 29;
constexpr std::uint16_t ReadFault = 30;
}  // namespace dos_error

struct DosResult {
  std::uint32_t value = 0;
  std::uint16_t error = dos_error::None;
  bool Failed() const { return error != dos_error::None; }
};

enum class DosCall : std::uint8_t { Create, Open, Close, Read, Write, Seek, Delete };

enum class DosOpenMode : std::uint8_t { Read = 0, Write = 1, ReadWrite = 2 };
enum class DosSeekOrigin : std::uint8_t { Start = 0, Current = 1, End = 2 };

// The DOS file services (INT 21h functions 3Ch..42h) on one host folder. A DOS program sees
// only that folder: names with a drive, a path or a wildcard give "path not found".
//
// The folder is held open from the start, so its path may be of any length, and every name is
// looked up in it without following a symbolic link. Only plain files are opened: a link, a
// FIFO or a device under the name gives "access denied" at once. A file the program creates is
// locked against other runs in the same folder from its creation to its deletion, so two runs
// never see each other's file: the later one waits for it.
class DosFiles {
 public:
  // An empty folder is the process's current directory.
  explicit DosFiles(const std::filesystem::path& folder);
  ~DosFiles();
  DosFiles(const DosFiles&) = delete;
  DosFiles& operator=(const DosFiles&) = delete;

  DosResult Create(std::string_view name);
  DosResult Open(std::string_view name, DosOpenMode mode);
  DosResult Close(std::uint16_t handle);
  DosResult Read(std::uint16_t handle, std::span<std::uint8_t> buffer);
  DosResult Write(std::uint16_t handle, std::span<const std::uint8_t> data);
  DosResult Seek(std::uint16_t handle, std::int32_t offset, DosSeekOrigin origin);
  DosResult Delete(std::string_view name);

  // The clock that each call reaching the disk keeps waiting (DiskTime.h); none: no time passes.
  void SetDiskClock(std::function<void(Nanoseconds)> wait) { diskClock = std::move(wait); }

  // For tests: the next call of that kind fails with that DOS error and does nothing.
  void FailNext(DosCall call, std::uint16_t error);
  // Called now and then while a create waits for another run's file; it may throw to give up.
  void SetWaitCheck(std::function<void()> check) { waitCheck = std::move(check); }

  // A run stopped from outside leaves nothing behind: every file is closed, and the files the
  // program created and had not deleted yet are removed.
  void DiscardCreatedFiles();

 private:
  static constexpr std::uint16_t FirstFileHandle = 5;  // 0..4 are the standard devices
  static constexpr std::size_t HandleCount = 20;

  void WaitForDisk(std::size_t bytes);
  bool TakeInjectedFailure(DosCall call, DosResult& result);
  // The open file behind a handle for a call, or -1 with the call's error in `result`.
  int FileForCall(DosCall call, std::uint16_t handle, DosResult& result);
  // A plain file of the folder opened as a handle, or the DOS error.
  DosResult OpenAs(std::string_view name, int hostFlags);
  // Waits until this process alone holds the file under `name`, locked; false when the name
  // no longer leads to the file that was opened (its holder deleted it: open it again).
  bool LockAsOnlyRun(int file, const std::string& name);
  bool NameLeadsTo(const std::string& name, int file) const;

  int folderFile = -1;
  std::array<int, HandleCount> files;
  std::array<std::uint16_t, 7> injectedFailures{};
  // The files created and not yet deleted, each by name with a descriptor that holds its lock.
  std::map<std::string, int> created;
  std::function<void(Nanoseconds)> diskClock;
  std::function<void()> waitCheck;
};

// True for a bare file name: no drive, no folder, no wildcard.
bool IsPlainDosName(std::string_view name);

}  // namespace pc
