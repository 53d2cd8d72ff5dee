#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include "pc/CurrentMachine.h"
#include "pc/Machine.h"
#include "pc/Services.h"
#include "support/Files.h"
#include "support/TextScreen.h"

namespace testing_support {

// An emulated PC in a temporary folder, current for the services while it lives.
class TestMachine {
 public:
  explicit TestMachine(pc::MachineOptions options = {});

  pc::Machine& operator*() { return machine; }
  pc::Machine* operator->() { return &machine; }
  const std::filesystem::path& Folder() const { return folder.Path(); }

  // Runs program code until it ends; returns its exit code, or -1 when it simply returned.
  int Run(const std::function<void()>& program);
  // The 80 x 25 text screen as it is in memory now: a row's characters, one cell.
  std::string Row(int row) const { return TextRow(machine, row); }
  TextCell Cell(int column, int row) const { return CellAt(machine, column, row); }

 private:
  static pc::MachineOptions InFolder(pc::MachineOptions options, const std::filesystem::path& folder);

  TempFolder folder;
  pc::Machine machine;
  pc::CurrentMachineScope inUse;
};

}  // namespace testing_support
