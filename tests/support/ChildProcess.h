#pragma once
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// The nightferry program as built.
const std::filesystem::path& ProgramPath();
// Whether a program of that name is on PATH, as an exec would find it.
bool OnPath(const std::string& program);

// Where and how a child process starts.
struct ChildSetup {
  std::filesystem::path folder{};          // its working folder; empty: this process's
  std::vector<std::string> environment{};  // NAME=VALUE on top of this process's environment; NAME alone removes it
  std::function<bool()> prepare{};         // runs in the child just before the exec (a limit, a mask); false: exit 127
  int input = -1;                          // a descriptor to read as its standard input; -1: an empty one
};

struct ToolRun {
  int exitCode = 127;  // 128 + the signal when one ended it, 127 when it could not be started
  std::string out;
  std::string errors;
};

// A built tool (a path) or a program on PATH, started without a shell in between, standard
// input empty unless the setup gives one, what it writes to standard output and error gathered while it runs, so that
// it never blocks on a full pipe.
class Child {
 public:
  Child(const std::filesystem::path& tool, const std::vector<std::string>& arguments, const ChildSetup& setup = {});
  // One still running is ended with SIGTERM and waited for.
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t Pid() const { return pid; }
  // Waits for its end; once.
  ToolRun Wait();
  // The same, but one still running after `patience` is killed (exit code 137): a hang fails
  // the test instead of stopping it.
  ToolRun Wait(std::chrono::seconds patience);

 private:
  pid_t pid = -1;
  ToolRun run;
  std::thread gatherer;
};

// For ChildSetup::prepare: the child goes on as the ordinary user nobody when it runs as root
// (as any other user it is one already); false when it cannot.
bool BecomeOrdinaryUser();
// The uid and gid that BecomeOrdinaryUser gives.
constexpr uid_t OrdinaryUser = 65534;
constexpr gid_t OrdinaryGroup = 65534;

// Starts the tool and waits for its end.
ToolRun RunTool(const std::filesystem::path& tool, const std::vector<std::string>& arguments,
                const ChildSetup& setup = {});

}  // namespace testing_support
