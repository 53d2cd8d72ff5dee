#include "support/TestMachine.h"

namespace testing_support {

pc::MachineOptions TestMachine::InFolder(pc::MachineOptions options, const std::filesystem::path& folder) {
  options.folder = folder;
  return options;
}

TestMachine::TestMachine(pc::MachineOptions options) : machine(InFolder(options, folder.Path())) {
  pc::UseMachine(&machine);
}

TestMachine::~TestMachine() { pc::UseMachine(nullptr); }

int TestMachine::Run(const std::function<void()>& program) {
  try {
    program();
  } catch (const pc::ProgramEnded& ended) {
    return ended.exitCode;
  }
  return -1;
}

std::string TestMachine::Row(int row) const {
  std::string text;
  const pc::Vga& vga = machine.Video();
  for (int column = 0; column < pc::TextColumns; ++column) {
    text += static_cast<char>(vga.Memory(pc::Vga::TextBase + static_cast<std::uint32_t>(((row - 1) * 80 + column) * 2)));
  }
  return text;
}

}  // namespace testing_support
