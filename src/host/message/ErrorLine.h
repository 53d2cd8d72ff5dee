#pragma once
#include <cstdio>
#include <exception>
#include <new>
#include <string_view>

#include "Quoted.h"

namespace host {

// Every line a program of this project says on standard error: one line, after the program's
// name, whatever the values in it hold.
inline void SayError(std::string_view line, const char* program = "nightferry") {
  std::fprintf(stderr, "%s: %s\n", program, Quoted(line).c_str());
}

// The line of a failure that came up as an exception: its own, or what a failed allocation means.
inline void SayError(const std::exception& error, const char* program = "nightferry") {
  SayError(dynamic_cast<const std::bad_alloc*>(&error) != nullptr ? "out of memory" : error.what(), program);
}

}  // namespace host
