#include "ScriptFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "host/message/Quoted.h"

namespace host {

namespace {
std::string_view Trimmed(std::string_view text) {
  constexpr std::string_view Blanks = " \t\r";
  std::size_t first = text.find_first_not_of(Blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}
}  // namespace

std::string ReadScript(const std::filesystem::path& path, HostOptions& options) {
  const std::string name = Quoted(path.string(), LongestQuotedPath);
  std::ifstream file(path);
  if (!file) return "nightferry: cannot read the script " + name + ": " + std::strerror(errno);
  int number = 0;
  for (std::string line; std::getline(file, line);) {
    ++number;
    std::string_view words = Trimmed(line);
    if (words.empty() || words.front() == '#') continue;
    std::string reason = ApplyAtWords(words, options);
    if (!reason.empty()) return "nightferry: " + name + ":" + std::to_string(number) + ": " + reason;
  }
  if (file.bad()) return "nightferry: cannot read the script " + name;
  return {};
}

}  // namespace host
