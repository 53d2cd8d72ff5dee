#include "StopSignals.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cstdint>

namespace host {

StopSignals::StopSignals(std::function<void(int)> handler) : onSignal(std::move(handler)) {
  sigemptyset(&watched);
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&watched, signal);
  pthread_sigmask(SIG_BLOCK, &watched, &previousMask);
  signals = signalfd(-1, &watched, SFD_CLOEXEC);
  wakeUp = eventfd(0, EFD_CLOEXEC);
  watcher = std::thread([this] { Watch(); });
}

StopSignals::~StopSignals() {
  std::uint64_t one = 1;
  [[maybe_unused]] ssize_t written = write(wakeUp, &one, sizeof one);  // an eventfd always takes it
  watcher.join();
  close(signals);
  close(wakeUp);
  pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
}

void StopSignals::Watch() {
  pollfd sources[2] = {{signals, POLLIN, 0}, {wakeUp, POLLIN, 0}};
  for (;;) {
    if (poll(sources, 2, -1) < 0) continue;  // interrupted
    if (sources[1].revents != 0) return;     // the run is over
    signalfd_siginfo info{};
    if (read(signals, &info, sizeof info) != sizeof info) continue;
    int signal = static_cast<int>(info.ssi_signo);
    if (caught.load() == 0) {
      caught = signal;
      onSignal(signal);
    }
  }
}

}  // namespace host
