/*
 * Runs a command to its end and collects its two output streams in memory. RunTool makes a pipe
 * for each stream, spawns the tool and closes its own write ends; Drain then reads until both
 * streams end, and only after that is the exit status fetched. Waiting first could block for ever
 * on a tool that writes more than a pipe holds.
 */
#include "support/RunTool.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>


namespace testing_support {

namespace {

// Both pipes are drained together, so that a tool filling one of them never blocks on it.
void Drain(int outFd, int errorsFd, ToolRun& run) {
  std::array<pollfd, 2> ends{{{outFd, POLLIN, 0}, {errorsFd, POLLIN, 0}}};
  std::array<std::string*, 2> sinks{&run.out, &run.errors};
  int open = 2;
  while (open > 0) {
    if (poll(ends.data(), ends.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (std::size_t i = 0; i < ends.size(); ++i) {
      // A finished stream has descriptor -1, which poll skips and reports with no events.
      if (ends[i].fd < 0 || ends[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t got = read(ends[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        close(ends[i].fd);
        ends[i].fd = -1;
        --open;
      }
    }
  }
}

}  // namespace

ToolRun RunTool(const std::filesystem::path& tool, const std::vector<std::string>& arguments) {
  // 127 stands until a status has been fetched, so the early returns report it.
  ToolRun run{127, {}, {}};
  std::vector<std::string> words{tool.string()};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // These pointers reach into `words`, which must not change from here until the spawn.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  int out[2], errors[2];
  if (pipe2(out, O_CLOEXEC) != 0) return run;
  if (pipe2(errors, O_CLOEXEC) != 0) {
    close(out[0]), close(out[1]);
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // As long as this process held a write end, read would never report the end of that stream.
  close(out[1]);
  close(errors[1]);
  if (failed != 0) {
    close(out[0]), close(errors[0]);
    run.errors = "cannot start " + tool.string() + ": " + std::strerror(failed) + "\n";
    return run;
  }
  Drain(out[0], errors[0], run);
  int status = 0;
  pid_t waited = 0;
  do waited = waitpid(pid, &status, 0);
  while (waited < 0 && errno == EINTR);
  // A tool ended by SIGKILL, signal 9, gives 137.
  if (waited == pid) run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

}  // namespace testing_support
