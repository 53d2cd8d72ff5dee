#pragma once
#include <chrono>
#include <optional>

#include "pc/Time.h"

namespace host {

// A long capture's progress on standard error, as one line that updates: emulated seconds done,
// of the run's total when it is known. Nothing when standard error is not a terminal.
class ProgressLine {
 public:
  explicit ProgressLine(std::optional<pc::Nanoseconds> total);
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  void Show(pc::Nanoseconds done);
  // Shows the last figure and ends the line, so that what is written next starts on its own;
  // a later Show starts a new one.
  void End();

 private:
  void Print(pc::Nanoseconds done);

  bool shown;
  bool printed = false;  // and the line not yet ended
  std::optional<pc::Nanoseconds> total;
  pc::Nanoseconds last = 0;
  std::chrono::steady_clock::time_point nextPrint;
};

}  // namespace host
