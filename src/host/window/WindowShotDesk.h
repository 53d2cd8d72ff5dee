#pragma once
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace host {

// Screenshots of the window are read back from the renderer, which only the main thread may
// touch. A scripted shot on the program's thread is handed over here and waited for.
class WindowShotDesk {
 public:
  explicit WindowShotDesk(std::function<void()> wake);

  // Program's thread: blocks until the shot is saved; throws std::runtime_error with the
  // reason when it could not be. Returns at once, saving nothing, once the desk is closed.
  void Take(const std::filesystem::path& path);

  // Main thread: the file of the shot waiting to be taken, if any.
  std::optional<std::filesystem::path> Waiting();
  // Main thread: the waiting shot is done; an empty error means it was saved.
  void Finish(const std::string& error);
  // Main thread: the window is going away; no shot is taken any more.
  void Close();

 private:
  std::function<void()> wakeMainThread;
  std::mutex mutex;
  std::condition_variable done;
  std::optional<std::filesystem::path> request;
  std::string error;
  bool finished = false;
  bool closed = false;
};

}  // namespace host
