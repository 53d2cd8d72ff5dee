#pragma once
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
  // A record that started and was not closed (a line could not be written) is put in place as
  // far as it is, every line in it whole; one that never started leaves nothing.
  ~SessionRecord();
  SessionRecord(const SessionRecord&) = delete;
  SessionRecord& operator=(const SessionRecord&) = delete;

  // The run starts: the record takes its name, as far as it is written.
  void Start();
  // Throws std::runtime_error (DiskFull on a full disk) when the line cannot be written, and
  // the record stays as it was, so that the line may be tried again.
  void Write(pc::Nanoseconds time, const pc::InputEvent& event);
  // The run is over: the record in place, whole.
  void Close();

 private:
  void WriteLine(const std::string& line);

  AtomicFile file;
  bool started = false;
  bool closed = false;
};

// `--at` words for an input at `time`: seconds with all nine decimals, so a replay finds the
// same nanosecond.
std::string InputWords(pc::Nanoseconds time, const pc::InputEvent& event);

}  // namespace host
