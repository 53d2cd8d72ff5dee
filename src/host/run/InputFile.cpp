/*
 * Reads one input whole into a string, or throws the bare reason why it may not. The descriptor is
 * opened first and examined afterwards, so the file that is judged is the one that is then read.
 * The limit is held twice: against the size a plain file reports, and against the bytes that
 * really arrive.
 */
#include "InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace host {

namespace {

[[noreturn]] void Refuse(const std::string& reason) { throw std::runtime_error(reason); }

// Closes the file on every way out.
struct Descriptor {
  int number;
  ~Descriptor() {
    if (number >= 0) ::close(number);
  }
};

}  // namespace

std::string ReadInputFile(const std::filesystem::path& path, std::size_t most, InputKind kind) {
  // Without a writer a FIFO's open would wait; one that is refused anyway is opened without that.
  const int flags = O_RDONLY | O_CLOEXEC | (kind == InputKind::PlainFile ? O_NONBLOCK : 0);
  Descriptor file{::open(path.c_str(), flags)};
  if (file.number < 0) Refuse(std::strerror(errno));
  struct stat status {};
  if (::fstat(file.number, &status) != 0) Refuse(std::strerror(errno));
  if (S_ISDIR(status.st_mode)) Refuse("a folder");
  const std::string tooLarge = "more than " + std::to_string(most) + " bytes";
  if (S_ISREG(status.st_mode)) {
    if (static_cast<std::uintmax_t>(status.st_size) > most) Refuse(tooLarge);
  } else if (kind == InputKind::PlainFile) {
    Refuse("not a plain file");
  }
  std::string bytes;
  char chunk[1 << 16];
  for (;;) {
    ssize_t got = ::read(file.number, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) Refuse(std::strerror(errno));
    if (got == 0) return bytes;
    // Tested before the append, so the string never grows past the limit: with `most` at 100 and
    // 60 bytes held, 50 more are refused.
    if (bytes.size() + static_cast<std::size_t>(got) > most) Refuse(tooLarge);
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
}

}  // namespace host
