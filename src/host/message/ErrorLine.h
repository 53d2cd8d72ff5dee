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

// The line of the exception being handled, said from its handler: its own, or what a failed
// allocation means. Told apart by catching it again rather than by a cast, so that a build
// without run-time type information (the web page's) says the same.
inline void SayError(const std::exception& error, const char* program = "nightferry") {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    SayError("out of memory", program);
    return;
  } catch (...) {
  }
  SayError(error.what(), program);
}

}  // namespace host
