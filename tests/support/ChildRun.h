#pragma once
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

// The program as built, for tests that need a process of its own.
const std::filesystem::path& ProgramPath();

struct ChildEnd {
  int exitCode = -1;  // -1 when it did not exit normally
  int signal = 0;     // the signal that killed it, if one did
  std::string errors;
};

// Starts `program` with `arguments`, standard error caught. `prepare` runs in the child just
// before the exec (to change folder, set a limit); a prepare that fails ends the child with 99.
pid_t StartChild(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                 const std::function<bool()>& prepare, const std::filesystem::path& errorFile);
ChildEnd AwaitChild(pid_t child, const std::filesystem::path& errorFile);
// Both, in one call.
ChildEnd RunChild(const std::vector<std::string>& arguments, const std::function<bool()>& prepare = {});

}  // namespace testing_support
