#pragma once
#include <functional>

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

}  // namespace host
