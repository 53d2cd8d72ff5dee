#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "Options.h"
#include "host/capture/AtomicFile.h"
#include "pc/Machine.h"

namespace host {

// What reaches the program from outside, written as a script as the run goes: the start
// options first, then every input at the instant it was applied. Written as every capture is,
// under a temporary name beside it (AtomicFile.h), which takes the name when the run starts and
// keeps it line by line from then on: an earlier record stays until a run starts, and a closed
// window, a signal or a crash leaves every line so far under the name.
class SessionRecord {
 public:
  // Throws std::runtime_error with a one-line reason when the file cannot be written.
  SessionRecord(const std::filesystem::path& path, const pc::TimeOfDay& timeOfDay,
                const std::optional<StartCursor>& cursor);

  // The run starts: the record takes its name, as far as it is written.
  void Start();
  // Throws std::runtime_error when the line cannot be written; the record is then put in place
  // with every whole line before it.
  void Write(pc::Nanoseconds time, const pc::InputEvent& event);
  // The run is over: the record in place, whole.
  void Close();

 private:
  void WriteLine(const std::string& line);

  AtomicFile file;
  std::uint64_t wholeLines = 0;  // the bytes of the lines written whole
};

// `--at` words for an input at `time`: seconds with all nine decimals, so a replay finds the
// same nanosecond.
std::string InputWords(pc::Nanoseconds time, const pc::InputEvent& event);

}  // namespace host
