#pragma once
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <string>

namespace testing_support {

// A file system of a few bytes over a folder, as a child process sees it: a tmpfs mounted in a
// mount namespace of the child's own (and a user namespace where the test is not run as root),
// so that it fills up at once and no other process sees it. Everything is made ready here, so
// that the child, between its fork and its exec, only makes system calls.
class SmallFileSystem {
 public:
  SmallFileSystem(const std::filesystem::path& folder, std::size_t bytes);

  // For ChildSetup::prepare. False where the host allows no such namespace.
  bool MountInChild() const;
  // Whether this host lets a child mount one.
  static bool Available();

 private:
  std::string folder;
  std::string options;
  uid_t user;
  std::string userMap, groupMap;
};

}  // namespace testing_support
