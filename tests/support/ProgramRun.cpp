/*
 * Forks a child that becomes the built program, and later turns the way it ended into one number.
 * Between the two calls the caller holds only the pid, which must be waited for once so that the
 * child is reaped.
 */
#include "support/ProgramRun.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

pid_t StartProgram(const std::filesystem::path& folder, const std::vector<std::string>& arguments,
                   const std::string& errorFile) {
  static const std::filesystem::path Program = std::filesystem::path(NIGHTFERRY_BINARY_DIR) / "src" / "nightferry";
  pid_t pid = fork();
  if (pid != 0) return pid;
  if (chdir(folder.c_str()) != 0) _exit(127);
  int error = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(error, STDERR_FILENO);
  std::vector<char*> argv{const_cast<char*>(Program.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  execv(argv[0], argv.data());
  // Reached only when execv fails; _exit skips the exit handlers and stdio buffers copied from the
  // parent.
  _exit(127);
}

int ExitCodeOf(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testing_support
