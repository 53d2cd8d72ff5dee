#pragma once
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// The nightferry program as built, started as its own process in `folder`, its standard error
// written to `errorFile` there.
pid_t StartProgram(const std::filesystem::path& folder, const std::vector<std::string>& arguments,
                   const std::string& errorFile);
// Waits for the process to end; its exit code, or -1 when a signal ended it.
int ExitCodeOf(pid_t pid);

}  // namespace testing_support
