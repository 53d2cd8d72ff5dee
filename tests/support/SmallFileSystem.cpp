/*
 * Gives a child process a tmpfs of limited size over a folder. The constructor formats the mount
 * option and id maps in the parent, MountInChild uses them in the child to enter new namespaces
 * and mount, and Available tries that sequence once on a temporary folder.
 */
#include "support/SmallFileSystem.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include "support/ChildProcess.h"
#include "support/Files.h"

namespace testing_support {

namespace {
// Writes with a single call, because the kernel accepts an id map only once; a partial write
// counts as failure.
bool WriteWhole(const char* file, const std::string& text) {
  int descriptor = ::open(file, O_WRONLY | O_CLOEXEC);
  if (descriptor < 0) return false;
  bool written = ::write(descriptor, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  return ::close(descriptor) == 0 && written;
}
}  // namespace

SmallFileSystem::SmallFileSystem(const std::filesystem::path& mountedOn, std::size_t bytes)
    : folder(mountedOn.string()),
      options("size=" + std::to_string(bytes)),
      user(::getuid()),
      userMap("0 " + std::to_string(::getuid()) + " 1"),
      groupMap("0 " + std::to_string(::getgid()) + " 1") {}

bool SmallFileSystem::MountInChild() const {
  // An ordinary user gains the right to mount from the user namespace. There setgroups must be
  // denied before gid_map may be written; the map "0 1000 1" makes user 1000 root inside.
  if (user == 0) {
    if (::unshare(CLONE_NEWNS) != 0) return false;
  } else if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 || !WriteWhole("/proc/self/setgroups", "deny") ||
             !WriteWhole("/proc/self/uid_map", userMap) || !WriteWhole("/proc/self/gid_map", groupMap)) {
    return false;
  }
  // Private first: a mount made here must not reach the namespace the test runs in.
  return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         ::mount("none", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

bool SmallFileSystem::Available() {
  TempFolder folder;
  SmallFileSystem trial(folder.Path(), 4096);
  return RunTool("true", {}, {.prepare = [&trial] { return trial.MountInChild(); }}).exitCode == 0;
}

}  // namespace testing_support
