#pragma once
#include <functional>

namespace host {

// The program as the host starts it: it runs on the machine made current for it.
using Program = std::function<void()>;

// Exit code for a program stopped at the time limit.
constexpr int TimeLimitExitCode = 124;

// Runs the program on the current machine to its end and returns its exit code: the one it
// ended with (0 when it simply returned), or 124 with one line on standard error when the time
// limit stopped it, the files it had made and not deleted removed.
int RunToEnd(const Program& program);

}  // namespace host
