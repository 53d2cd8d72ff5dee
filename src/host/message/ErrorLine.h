#pragma once
#include <cstdio>
#include <string_view>

#include "Quoted.h"

namespace host {

// Every line a program of this project says on standard error: one line, after the program's
// name, whatever the values in it hold.
inline void SayError(std::string_view line, const char* program = "nightferry") {
  std::fprintf(stderr, "%s: %s\n", program, Quoted(line).c_str());
}

}  // namespace host
