#include "SessionRecord.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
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

namespace {
// Standard output through a descriptor of its own, which the record closes.
std::FILE* Open(const std::filesystem::path& path) {
  if (!IsStandardOutput(path)) return std::fopen(path.c_str(), "w");
  int descriptor = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
  if (descriptor < 0) return nullptr;
  std::FILE* stream = ::fdopen(descriptor, "w");
  if (stream == nullptr) ::close(descriptor);
  return stream;
}
}  // namespace

SessionRecord::SessionRecord(const std::filesystem::path& recordPath, const pc::TimeOfDay& timeOfDay,
                             const std::optional<StartCursor>& cursor)
    : path(recordPath), file(Open(recordPath), &std::fclose) {
  if (!file)
    throw std::runtime_error("cannot write the record " + Quoted(path.string(), LongestQuotedPath) + ": " +
                             std::strerror(errno));
  std::string script = IsStandardOutput(path) ? "FILE" : path.filename().string();
  WriteLine("# nightferry --headless --script " + script + " replays this session");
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
