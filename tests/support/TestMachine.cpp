#include "support/TestMachine.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>

namespace testing_support {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

TempFolder::TempFolder() {
  static std::atomic<int> counter{0};
  path = std::filesystem::temp_directory_path() /
         ("nightferry-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(path);
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

pc::MachineOptions TestMachine::InFolder(pc::MachineOptions options, const std::filesystem::path& folder) {
  options.folder = folder;
  return options;
}

TestMachine::TestMachine(pc::MachineOptions options) : machine(InFolder(options, folder.Path())), inUse(machine) {}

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
