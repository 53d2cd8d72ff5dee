/*
 * Applies a script to the options line by line, in file order, and stops at the first bad line
 * with an error that names the file and the line. The lines before it have already changed the
 * options by then, so a caller that gets an error has to give the options up.
 */
#include "ScriptFile.h"

#include <stdexcept>

#include "InputFile.h"
#include "host/message/Quoted.h"

namespace host {

namespace {

// A record of ten hours of a mouse in motion all the time, and lines that hold any file's path.
constexpr std::size_t LargestScript = std::size_t{64} << 20;
constexpr std::size_t LongestLine = 8192;
// What some editors put at the start of a UTF-8 file.
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

std::string_view Trimmed(std::string_view text) {
  // With the carriage return among the blanks, lines that end in CR LF read like the others.
  constexpr std::string_view Blanks = " \t\r";
  std::size_t first = text.find_first_not_of(Blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

}  // namespace

std::string ReadScript(const std::filesystem::path& path, HostOptions& options) {
  const std::string name = Quoted(path.string(), LongestQuotedPath);
  std::string text;
  try {
    text = ReadInputFile(path, LargestScript, InputKind::PlainFileOrStream);
  } catch (const std::runtime_error& problem) {
    return "nightferry: cannot read the script " + name + ": " + problem.what();
  }
  std::string_view rest = text;
  if (rest.starts_with(ByteOrderMark)) rest.remove_prefix(ByteOrderMark.size());
  for (int number = 1; !rest.empty(); ++number) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    // Removes the newline with its line; a last line without one uses up the rest, which ends the
    // loop.
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    auto bad = [&](const std::string& reason) {
      return "nightferry: " + name + ":" + std::to_string(number) + ": " + reason;
    };
    if (line.size() > LongestLine) return bad("longer than " + std::to_string(LongestLine) + " bytes");
    std::string_view words = Trimmed(line);
    // Skipped lines still advance `number`, so an error gives the line's place in the file.
    if (words.empty() || words.front() == '#') continue;
    if (std::string reason = ApplyAtWords(words, options); !reason.empty()) return bad(reason);
  }
  return {};
}

}  // namespace host
