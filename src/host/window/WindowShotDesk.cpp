/*
 * Passes one screenshot request at a time from the program's thread to the main thread, blocking
 * the former until Finish or Close signals; one mutex guards the shared state.
 */
#include "WindowShotDesk.h"

#include <stdexcept>

namespace host {

WindowShotDesk::WindowShotDesk(std::function<void()> wake) : wakeMainThread(std::move(wake)) {}

void WindowShotDesk::Take(const std::filesystem::path& path) {
  std::unique_lock lock(mutex);
  if (closed) return;
  request = path;
  finished = false;
  // Released so that a wake callback reaching Waiting does not block on this mutex.
  lock.unlock();
  wakeMainThread();
  lock.lock();
  done.wait(lock, [this] { return finished || closed; });
  request.reset();
  // Closing without a Finish returns normally.
  if (finished && !error.empty()) throw std::runtime_error(error);
}

std::optional<std::filesystem::path> WindowShotDesk::Waiting() {
  std::lock_guard lock(mutex);
  if (finished || closed) return std::nullopt;
  return request;
}

void WindowShotDesk::Finish(const std::string& reason) {
  {
    std::lock_guard lock(mutex);
    error = reason;
    finished = true;
  }
  done.notify_all();
}

void WindowShotDesk::Close() {
  {
    std::lock_guard lock(mutex);
    closed = true;
  }
  done.notify_all();
}

}  // namespace host
