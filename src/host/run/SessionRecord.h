#pragma once
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "Options.h"
#include "pc/Machine.h"

namespace host {

// What reaches the program from outside, written as a script as the run goes: the start
// options first, then every input at the instant it was applied. Each line is flushed as it
// is written, so a closed window, a signal or a crash leaves every event so far.
class SessionRecord {
 public:
  // Throws std::runtime_error with a one-line reason when the file cannot be written.
  SessionRecord(const std::filesystem::path& path, const pc::TimeOfDay& timeOfDay,
                const std::optional<StartCursor>& cursor);

  // Throws std::runtime_error when the line cannot be written.
  void Write(pc::Nanoseconds time, const pc::InputEvent& event);

 private:
  void WriteLine(const std::string& line);

  std::filesystem::path path;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file;
};

// `--at` words for an input at `time`: seconds with all nine decimals, so a replay finds the
// same nanosecond.
std::string InputWords(pc::Nanoseconds time, const pc::InputEvent& event);

}  // namespace host
