#include "SessionRecord.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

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

SessionRecord::SessionRecord(const std::filesystem::path& recordPath, const pc::TimeOfDay& timeOfDay,
                             const std::optional<StartCursor>& cursor)
    : path(recordPath), file(std::fopen(recordPath.c_str(), "w"), &std::fclose) {
  if (!file)
    throw std::runtime_error("cannot write the record " + Quoted(path.string(), LongestQuotedPath) + ": " +
                             std::strerror(errno));
  WriteLine("# nightferry --headless --script " + path.filename().string() + " replays this session");
  char start[40];
  std::snprintf(start, sizeof start, "start:time-of-day=%02d:%02d:%02d.%02d", timeOfDay.hours, timeOfDay.minutes,
                timeOfDay.seconds, timeOfDay.hundredths);
  WriteLine(start);
  if (cursor) WriteLine("start:cursor=" + std::to_string(cursor->column) + "," + std::to_string(cursor->row));
}

void SessionRecord::Write(pc::Nanoseconds time, const pc::InputEvent& event) { WriteLine(InputWords(time, event)); }

void SessionRecord::WriteLine(const std::string& line) {
  if (std::fputs((line + "\n").c_str(), file.get()) < 0 || std::fflush(file.get()) != 0) {
    throw std::runtime_error("cannot write the record " + Quoted(path.string(), LongestQuotedPath) + ": " +
                             std::strerror(errno));
  }
}

}  // namespace host
