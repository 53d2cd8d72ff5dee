#pragma once
#include <cstdio>
#include <string_view>

namespace host {

// Every line the program says on standard error: one line, after the program's name.
inline void SayError(std::string_view line) {
  std::fprintf(stderr, "nightferry: %.*s\n", static_cast<int>(line.size()), line.data());
}

}  // namespace host
