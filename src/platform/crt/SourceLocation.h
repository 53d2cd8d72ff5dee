#pragma once
// The place of a call, which runtime errors name. Where the standard library lacks
// <source_location> (the web build's), the compiler's builtins give the same file and line.
#if __has_include(<source_location>)
#include <source_location>

namespace crt {
using SourceLocation = std::source_location;
}  // namespace crt

#else
#include <cstdint>

namespace crt {

class SourceLocation {
 public:
  static constexpr SourceLocation current(const char* file = __builtin_FILE(),
                                          std::uint_least32_t line = __builtin_LINE()) noexcept {
    SourceLocation place;
    place.file = file;
    place.lineNumber = line;
    return place;
  }
  constexpr const char* file_name() const noexcept { return file; }
  constexpr std::uint_least32_t line() const noexcept { return lineNumber; }

 private:
  const char* file = "";
  std::uint_least32_t lineNumber = 0;
};

}  // namespace crt

#endif
