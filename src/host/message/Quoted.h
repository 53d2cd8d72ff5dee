#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace host {

// A value as an error line quotes it: at most `longest` characters, "..." marking a cut.
inline std::string Shortened(std::string_view text, std::size_t longest) {
  if (text.size() <= longest) return std::string(text);
  return std::string(text.substr(0, longest - 3)) + "...";
}

// How much of a file's path an error line quotes.
constexpr std::size_t LongestQuotedPath = 200;

}  // namespace host
