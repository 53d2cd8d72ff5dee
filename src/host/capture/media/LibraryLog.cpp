#include "LibraryLog.h"

extern "C" {
#include <libavutil/log.h>
}

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <string_view>

namespace host {

namespace {

std::mutex Guard;
std::string LastError;  // the rest under Guard too
int Catchers = 0;
int Caught = -1;  // a file in memory, made once, where standard error goes while it is caught
int Saved = -1;   // standard error itself, meanwhile

void Keep(std::string_view error) {
  while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.remove_suffix(1);
  if (!error.empty()) LastError = error;
}

// FFmpeg's callback; the encoders' threads call it too.
void KeepFfmpegLine(void* source, int level, const char* format, va_list arguments) {
  if (level > AV_LOG_ERROR) return;
  char line[512];
  int printPrefix = 0;
  av_log_format_line2(source, level, format, arguments, line, sizeof line, &printPrefix);
  std::lock_guard<std::mutex> lock(Guard);
  Keep(line);
}

void PutOut(int descriptor, std::string_view text) {
  while (!text.empty()) {
    ssize_t wrote = ::write(descriptor, text.data(), text.size());
    if (wrote <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(wrote));
  }
}

// Under Guard. Without the means to catch it, standard error stays as it is.
void BeginCatching() {
  if (Caught < 0) Caught = ::memfd_create("standard error", MFD_CLOEXEC);
  if (Caught < 0) return;
  std::fflush(stderr);
  Saved = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  if (Saved >= 0 && ::dup2(Caught, STDERR_FILENO) < 0) {
    ::close(Saved);
    Saved = -1;
  }
}

// Under Guard: standard error back, x264's lines kept and the others passed on.
void EndCatching() {
  if (Saved < 0) return;
  std::fflush(stderr);
  ::dup2(Saved, STDERR_FILENO);
  ::close(Saved);
  Saved = -1;
  struct stat held {};
  if (::fstat(Caught, &held) != 0 || held.st_size == 0) return;
  std::string text(static_cast<std::size_t>(held.st_size), '\0');
  ssize_t got = ::pread(Caught, text.data(), text.size(), 0);
  text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  if (::ftruncate(Caught, 0) != 0 || ::lseek(Caught, 0, SEEK_SET) != 0) {
    ::close(Caught);  // a file that cannot be emptied is replaced the next time
    Caught = -1;
  }
  constexpr std::string_view X264 = "x264 [";
  for (std::string_view rest = text; !rest.empty();) {
    std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end == std::string_view::npos ? rest.size() : end + 1);
    rest.remove_prefix(line.size());
    if (!line.starts_with(X264)) {
      PutOut(STDERR_FILENO, line);
    } else if (std::size_t words = line.find("]: "); words != std::string_view::npos) {
      Keep("x264: " + std::string(line.substr(words + 3)));
    }
  }
}

}  // namespace

void TakeLibraryLog() { av_log_set_callback(KeepFfmpegLine); }

std::string TakeLibraryError() {
  std::lock_guard<std::mutex> lock(Guard);
  std::string error;
  error.swap(LastError);
  return error;
}

StandardErrorCaught::StandardErrorCaught() {
  std::lock_guard<std::mutex> lock(Guard);
  if (Catchers++ == 0) BeginCatching();
}

StandardErrorCaught::~StandardErrorCaught() {
  std::lock_guard<std::mutex> lock(Guard);
  if (--Catchers == 0) EndCatching();
}

}  // namespace host
