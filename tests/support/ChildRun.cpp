/*
 * Forks and execs a program with its standard error sent to a file, then waits for it and reads
 * that file back. StartChild and AwaitChild are the two halves, joined by the process id and the
 * error file's path; RunChild joins them for the built program and removes the file afterwards.
 */
#include "support/ChildRun.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>

#include "support/TestMachine.h"

namespace testing_support {

const std::filesystem::path& ProgramPath() {
  static const std::filesystem::path path = std::filesystem::path(NIGHTFERRY_BINARY_DIR) / "src/nightferry";
  return path;
}

pid_t StartChild(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                 const std::function<bool()>& prepare, const std::filesystem::path& errorFile) {
  std::vector<std::string> words{program.string()};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // argv points into the strings of words, so words must be complete by now and stay unchanged
  // until the exec.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t child = fork();
  if (child != 0) return child;
  int errors = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  int nothing = open("/dev/null", O_RDWR);
  dup2(errors, 2);
  dup2(nothing, 0);
  dup2(nothing, 1);
  // _exit ends the child without running the exit handlers or flushing the stdio buffers it copied
  // from the parent.
  if (prepare && !prepare()) _exit(99);
  execv(argv[0], argv.data());
  _exit(98);
}

ChildEnd AwaitChild(pid_t child, const std::filesystem::path& errorFile) {
  ChildEnd end;
  int status = 0;
  if (waitpid(child, &status, 0) == child) {
    if (WIFEXITED(status)) end.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
  }
  end.errors = ReadFile(errorFile);
  return end;
}

ChildEnd RunChild(const std::vector<std::string>& arguments, const std::function<bool()>& prepare) {
  static std::atomic<int> counter{0};
  std::filesystem::path errorFile = std::filesystem::temp_directory_path() /
                                    ("nightferry-child-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
  ChildEnd end = AwaitChild(StartChild(ProgramPath(), arguments, prepare, errorFile), errorFile);
  std::filesystem::remove(errorFile);
  return end;
}

}  // namespace testing_support
