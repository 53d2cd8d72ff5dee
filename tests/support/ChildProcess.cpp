/*
 * Runs a program as a child process and collects its output, its errors and its exit code. The
 * constructor forks and leaves a gatherer thread reading both pipes into `run`; waiting reaps the
 * child and joins that thread before `run` is copied out, so the two never touch it at once. A
 * positive `pid` means a child still to be reaped, and it becomes -1 once that is done.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace testing_support {

namespace {

// Both pipes are drained together, so that a child filling one of them never blocks on it.
void Gather(int outFd, int errorsFd, ToolRun& run) {
  std::array<pollfd, 2> ends{{{outFd, POLLIN, 0}, {errorsFd, POLLIN, 0}}};
  std::array<std::string*, 2> sinks{&run.out, &run.errors};
  int open = 2;
  while (open > 0) {
    if (poll(ends.data(), ends.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (std::size_t i = 0; i < ends.size(); ++i) {
      // A hang-up also sets revents, without POLLIN, and must reach the read below to be seen as
      // the end.
      if (ends[i].fd < 0 || ends[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t got = read(ends[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        close(ends[i].fd);
        // poll skips negative descriptors, so the finished pipe no longer wakes it.
        ends[i].fd = -1;
        --open;
      }
    }
  }
  for (const pollfd& end : ends) {
    if (end.fd >= 0) close(end.fd);
  }
}

// The pointers lead into `words`, which must stay alive and unchanged until the exec; the null
// ends the list as exec requires.
std::vector<char*> Pointers(std::vector<std::string>& words) {
  std::vector<char*> pointers;
  for (std::string& word : words) pointers.push_back(word.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

const std::filesystem::path& ProgramPath() {
  static const std::filesystem::path path = std::filesystem::path(NIGHTFERRY_BINARY_DIR) / "src" / "nightferry";
  return path;
}

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string folders = path != nullptr ? path : "";
  for (std::size_t start = 0; start <= folders.size();) {
    // The last folder has no colon after it, so its end is clamped to the size: "/a:/b" gives 0 to
    // 2, then 3 to 5, and start 6 ends the loop.
    std::size_t end = std::min(folders.find(':', start), folders.size());
    std::filesystem::path folder = folders.substr(start, end - start);
    if (access((folder / program).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

Child::Child(const std::filesystem::path& tool, const std::vector<std::string>& arguments, const ChildSetup& setup) {
  // Everything the child needs is made before the fork: after it, only the exec's few calls.
  std::vector<std::string> words{tool.string()};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv = Pointers(words);
  // A variable given in the setup replaces this process's of that name; a name alone removes it.
  auto givenInSetup = [&setup](std::string_view variable) {
    std::string_view name = variable.substr(0, variable.find('='));
    return std::any_of(setup.environment.begin(), setup.environment.end(),
                       [name](std::string_view given) { return given.substr(0, given.find('=')) == name; });
  };
  std::vector<std::string> environment;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    if (!givenInSetup(*variable)) environment.emplace_back(*variable);
  }
  std::copy_if(setup.environment.begin(), setup.environment.end(), std::back_inserter(environment),
               [](const std::string& given) { return given.find('=') != std::string::npos; });
  std::vector<char*> envp = Pointers(environment);

  int out[2], errors[2];
  // Close-on-exec keeps these ends out of other programs started meanwhile, where an open write
  // end would hold back the end of output. The copies dup2 makes lack the flag and survive the
  // exec.
  if (pipe2(out, O_CLOEXEC) != 0) return;
  if (pipe2(errors, O_CLOEXEC) != 0) {
    close(out[0]), close(out[1]);
    return;
  }
  pid = fork();
  if (pid == 0) {
    dup2(setup.input >= 0 ? setup.input : open("/dev/null", O_RDONLY), STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    dup2(errors[1], STDERR_FILENO);
    // The folder changes before the exec, so a relative tool path containing a slash is resolved
    // from there. _exit leaves the parent's buffered output and exit handlers alone.
    if (!setup.folder.empty() && chdir(setup.folder.c_str()) != 0) _exit(127);
    if (setup.prepare && !setup.prepare()) _exit(127);
    execvpe(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  // With its own write ends open, the parent would never see the pipes end.
  close(out[1]);
  close(errors[1]);
  if (pid < 0) {
    close(out[0]), close(errors[0]);
    run.errors = "cannot start " + tool.string() + ": " + std::strerror(errno) + "\n";
    return;
  }
  gatherer = std::thread([this, outFd = out[0], errorsFd = errors[0]] { Gather(outFd, errorsFd, run); });
}

Child::~Child() {
  if (pid > 0) {
    // A child that ignores SIGTERM holds the destructor here until it ends by itself.
    kill(pid, SIGTERM);
    Wait();
  }
  if (gatherer.joinable()) gatherer.join();
}

ToolRun Child::Wait() {
  // A repeated call, or one after a failed start, returns what is already in `run`.
  if (pid <= 0) return run;
  int status = 0;
  pid_t waited = 0;
  do waited = waitpid(pid, &status, 0);
  while (waited < 0 && errno == EINTR);
  if (gatherer.joinable()) gatherer.join();
  // Death by a signal is reported as a shell does: SIGKILL, 9, gives 137.
  if (waited == pid) run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  pid = -1;
  return run;
}

ToolRun Child::Wait(std::chrono::seconds patience) {
  auto deadline = std::chrono::steady_clock::now() + patience;
  while (pid > 0 && std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    pid_t waited = waitpid(pid, &status, WNOHANG);
    if (waited == pid) {
      if (gatherer.joinable()) gatherer.join();
      run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      pid = -1;
      return run;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Out of patience, the child is killed and still reaped, and what it wrote until then is kept.
  if (pid > 0) kill(pid, SIGKILL);
  return Wait();
}

bool BecomeOrdinaryUser() {
  if (geteuid() != 0) return true;
  // The user goes last: once it is no longer root, the process may not change its groups.
  return setgroups(0, nullptr) == 0 && setgid(OrdinaryGroup) == 0 && setuid(OrdinaryUser) == 0;
}

ToolRun RunTool(const std::filesystem::path& tool, const std::vector<std::string>& arguments, const ChildSetup& setup) {
  return Child(tool, arguments, setup).Wait();
}

}  // namespace testing_support
