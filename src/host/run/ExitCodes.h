#pragma once

namespace host {

// The process's exit codes, besides the program's own (0 at its end, or a runtime error's
// number, 2..203).

// A bad option, or a capture that cannot be written where it is asked for: nothing runs.
constexpr int BadOptionExitCode = 2;
constexpr int BadCaptureExitCode = BadOptionExitCode;

// The window cannot be opened (no display), or the run cannot start or carry on on this host
// (no thread, no memory).
constexpr int CannotStartExitCode = 1;

// A run whose program ended well but some capture of which could not be written.
constexpr int CaptureFailedExitCode = 1;

// The program was still running at the time limit.
constexpr int TimeLimitExitCode = 124;

// A run stopped by that signal, as a shell reports a process it killed.
constexpr int StopExitCode(int signal) { return 128 + signal; }

// The process's exit code: the program's own, unless that is 0 and a capture failed.
constexpr int RunExitCode(int programExitCode, bool captureFailed) {
  return programExitCode == 0 && captureFailed ? CaptureFailedExitCode : programExitCode;
}

}  // namespace host
