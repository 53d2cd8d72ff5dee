#pragma once
#include <functional>

namespace host {

// The program as the host starts it: it runs on the machine made current for it.
using Program = std::function<void()>;

// Exit code for a program stopped at the time limit.
constexpr int TimeLimitExitCode = 124;

// Runs the program on the current machine to its end and returns its exit code: the one it
// ended with (0 when it simply returned), or 124 with one line on standard error when the time
// limit stopped it. A run stopped from outside (the time limit, a signal, a closed window)
// leaves none of the files the program created and had not deleted yet; a program that ends by
// itself keeps them, as on DOS.
int RunToEnd(const Program& program);

// Exit code for a capture that cannot be written where it is asked for: the run does not start,
// as for a bad option.
constexpr int BadCaptureExitCode = 2;

// Exit code for a run whose program ended well but some capture of which could not be written.
constexpr int CaptureFailedExitCode = 1;

// Runs `complete`, which finishes a capture; when it throws std::runtime_error, says its one line
// on standard error and returns false.
bool CompleteCapture(const std::function<void()>& complete);

// The process's exit code: the program's own, unless that is 0 and a capture failed.
constexpr int RunExitCode(int programExitCode, bool captureFailed) {
  return programExitCode == 0 && captureFailed ? CaptureFailedExitCode : programExitCode;
}

}  // namespace host
