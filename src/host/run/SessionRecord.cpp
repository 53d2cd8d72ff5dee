#include "SessionRecord.h"

#include <cstdio>
#include <stdexcept>

#include "host/capture/CaptureName.h"
#include "host/message/Quoted.h"
#include "pc/UsKeyboard.h"

namespace host {

std::string InputWords(pc::Nanoseconds time, const pc::InputEvent& event) {
  std::string fraction = std::to_string(time % pc::NanosecondsPerSecond);
  std::string words =
      std::to_string(time / pc::NanosecondsPerSecond) + "." + std::string(9 - fraction.size(), '0') + fraction + ":";
  if (event.kind == pc::InputEvent::Kind::Key) return words + "key=" + pc::KeyStrokeName(event.key);
  return words + "mouse=" + std::to_string(event.dx) + "," + std::to_string(event.dy);
}

SessionRecord::SessionRecord(const std::filesystem::path& path, const pc::TimeOfDay& timeOfDay,
                             const std::optional<StartCursor>& cursor)
    : file(path) {
  std::string script = IsStandardOutput(path) ? "FILE" : Quoted(path.filename().string(), LongestQuotedPath);
  WriteLine("# nightferry --headless --script " + script + " replays this session");
  char start[40];
  std::snprintf(start, sizeof start, "start:time-of-day=%02d:%02d:%02d.%02d", timeOfDay.hours, timeOfDay.minutes,
                timeOfDay.seconds, timeOfDay.hundredths);
  WriteLine(start);
  if (cursor) WriteLine("start:cursor=" + std::to_string(cursor->column) + "," + std::to_string(cursor->row));
}

SessionRecord::~SessionRecord() {
  if (!started || closed) return;
  try {
    file.Commit();
  } catch (const std::runtime_error&) {
    // Its line was said when the record stopped; published, it keeps its name as it is.
  }
}

// Without a second name for the file (no hard links) the record takes its name at the end only.
void SessionRecord::Start() {
  file.PublishNow();
  started = true;
}

void SessionRecord::Write(pc::Nanoseconds time, const pc::InputEvent& event) { WriteLine(InputWords(time, event)); }

void SessionRecord::Close() {
  file.Commit();
  closed = true;
}

// Each line goes to the file at once, with no buffer in between, so that a crash keeps it.
void SessionRecord::WriteLine(const std::string& line) { file.Write(line + "\n"); }

}  // namespace host
