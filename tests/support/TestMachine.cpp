/*
 * Ties an emulated machine to a temporary folder and turns the exception that ends a program into
 * a return value.
 */
#include "support/TestMachine.h"

namespace testing_support {

pc::MachineOptions TestMachine::InFolder(pc::MachineOptions options, const std::filesystem::path& folder) {
  options.folder = folder;
  return options;
}

// Members are built in declaration order, so the folder precedes the machine and outlives it.
TestMachine::TestMachine(pc::MachineOptions options) : machine(InFolder(options, folder.Path())), inUse(machine) {}

int TestMachine::Run(const std::function<void()>& program) {
  try {
    program();
  } catch (const pc::ProgramEnded& ended) {
    return ended.exitCode;
  }
  return -1;
}

}  // namespace testing_support
