#include "StopSignals.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>

namespace host {

namespace {

// What the run's end adds to the notices: more than all the broken pipes a run could count.
constexpr std::uint64_t RunOver = std::uint64_t{1} << 40;

// The one being watched, for the handler of SIGPIPE.
std::atomic<StopSignals*> Watching{nullptr};

[[noreturn]] void Fail(const std::string& what, int error) {
  throw std::runtime_error(what + ": " + std::strerror(error));
}

}  // namespace

StopSignals::StopSignals(std::function<void(int)> handler) : onSignal(std::move(handler)) {
  sigemptyset(&watched);
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&watched, signal);
  signals = signalfd(-1, &watched, SFD_CLOEXEC);
  notices = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (signals < 0 || notices < 0) {
    int error = errno;
    CloseFiles();
    Fail("cannot watch for the stop signals", error);
  }
  // The watcher takes the blocked mask with it; every thread made later inherits it.
  if (int error = pthread_sigmask(SIG_BLOCK, &watched, &previousMask); error != 0) {
    CloseFiles();
    Fail("cannot watch for the stop signals", error);
  }
  try {
    watcher = std::thread([this] { Watch(); });
  } catch (const std::system_error& error) {
    pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
    CloseFiles();
    throw std::runtime_error("cannot start a thread: " + error.code().message());
  }
  Watching = this;
  struct sigaction pipeAction {};
  pipeAction.sa_handler = NoteBrokenPipe;
  sigemptyset(&pipeAction.sa_mask);
  pipeAction.sa_flags = SA_RESTART;
  sigaction(SIGPIPE, &pipeAction, &previousPipeAction);  // fails only for a signal that is not one
}

StopSignals::~StopSignals() {
  sigaction(SIGPIPE, &previousPipeAction, nullptr);
  Watching = nullptr;
  // An eventfd refuses only a sum past 2^64 - 2, which RunOver and the notices never reach.
  ssize_t written = 0;
  do written = write(notices, &RunOver, sizeof RunOver);
  while (written < 0 && errno == EINTR);
  watcher.join();
  CloseFiles();
  pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
}

void StopSignals::CloseFiles() {
  if (signals >= 0) close(signals);
  if (notices >= 0) close(notices);
  signals = notices = -1;
}

// Only what a signal handler may do: an atomic, and a write.
void StopSignals::NoteBrokenPipe(int) {
  int savedErrno = errno;
  if (StopSignals* watching = Watching.load()) {
    int none = 0;
    watching->caught.compare_exchange_strong(none, SIGPIPE);
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t written = write(watching->notices, &one, sizeof one);  // the stop is noted above
  }
  errno = savedErrno;
}

void StopSignals::Watch() {
  pollfd sources[2] = {{signals, POLLIN, 0}, {notices, POLLIN, 0}};
  bool told = false;
  for (;;) {
    if (poll(sources, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;  // what is blocked stays so, and comes after the run
    }
    if ((sources[0].revents & POLLIN) != 0) {
      signalfd_siginfo info{};
      if (read(signals, &info, sizeof info) == sizeof info) {
        int none = 0;
        caught.compare_exchange_strong(none, static_cast<int>(info.ssi_signo));
      }
    }
    if ((sources[1].revents & POLLIN) != 0) {
      std::uint64_t noted = 0;
      if (read(notices, &noted, sizeof noted) == sizeof noted && noted >= RunOver) return;
    }
    if (!told && caught.load() != 0) {
      told = true;
      onSignal(caught.load());
    }
  }
}

}  // namespace host
