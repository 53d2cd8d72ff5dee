#pragma once
#include <functional>
#include <string>
#include <vector>

#include "ExitCodes.h"

namespace host {

// The program as the host starts it: it runs on the machine made current for it.
using Program = std::function<void()>;

// Runs the program on the current machine to its end and returns its exit code: the one it
// ended with (0 when it simply returned), or 124 with one line on standard error when the time
// limit stopped it, or 1 with its line when a fault of the host's came up through it. A run
// stopped from outside (the time limit, a signal, a closed window, a fault of the host's)
// leaves none of the files the program created and had not deleted yet; a program that ends by
// itself keeps them, as on DOS.
int RunToEnd(const Program& program);

// Runs `complete`, which finishes a capture; when it throws std::runtime_error, says its one line
// on standard error and returns false.
bool CompleteCapture(const std::function<void()>& complete);
// Says each one-line failure on standard error; true when there was one.
bool ReportFailures(const std::vector<std::string>& failures);

}  // namespace host
