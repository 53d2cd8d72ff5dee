/*
 * Keeps rewriting one line on standard error while a capture runs. Show notes each figure, even
 * one that comes too early to print, and End prints the last one before the newline, so the line
 * closes on the latest count. The destructor calls End, which does nothing when no line is open.
 */
#include "ProgressLine.h"

#include <unistd.h>

#include <cstdio>

namespace host {

namespace {
// Often enough to look alive, seldom enough to cost nothing.
constexpr auto PrintInterval = std::chrono::milliseconds(250);
}  // namespace

// The first print is due a full interval after construction, so a shorter capture shows nothing.
ProgressLine::ProgressLine(std::optional<pc::Nanoseconds> runTotal)
    : shown(isatty(STDERR_FILENO) != 0), total(runTotal), nextPrint(std::chrono::steady_clock::now() + PrintInterval) {}

ProgressLine::~ProgressLine() { End(); }

void ProgressLine::End() {
  if (!printed) return;
  Print(last);
  std::fputc('\n', stderr);
  printed = false;
}

void ProgressLine::Show(pc::Nanoseconds done) {
  last = done;
  if (!shown) return;
  auto now = std::chrono::steady_clock::now();
  if (now < nextPrint) return;
  nextPrint = now + PrintInterval;
  Print(done);
  printed = true;
}

void ProgressLine::Print(pc::Nanoseconds done) {
  double seconds = static_cast<double>(done) / pc::NanosecondsPerSecond;
  if (total) {
    std::fprintf(stderr, "\rnightferry: captured %.1f s of %.1f s", seconds,
                 static_cast<double>(*total) / pc::NanosecondsPerSecond);
  } else {
    std::fprintf(stderr, "\rnightferry: captured %.1f s", seconds);
  }
  std::fflush(stderr);
}

}  // namespace host
