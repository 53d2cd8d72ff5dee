#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include "pc/CurrentMachine.h"
#include "pc/Machine.h"
#include "pc/Services.h"

namespace testing_support {

// A whole file's bytes; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

// A fresh temporary folder, removed again with everything in it.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  const std::filesystem::path& Path() const { return path; }

 private:
  std::filesystem::path path;
};

// An emulated PC in a temporary folder, current for the services while it lives.
class TestMachine {
 public:
  explicit TestMachine(pc::MachineOptions options = {});

  pc::Machine& operator*() { return machine; }
  pc::Machine* operator->() { return &machine; }
  const std::filesystem::path& Folder() const { return folder.Path(); }

  // Runs program code until it ends; returns its exit code, or -1 when it simply returned.
  int Run(const std::function<void()>& program);
  // The 80 x 25 text screen as it is in memory now, one string per row.
  std::string Row(int row) const;

 private:
  static pc::MachineOptions InFolder(pc::MachineOptions options, const std::filesystem::path& folder);

  TempFolder folder;
  pc::Machine machine;
  pc::CurrentMachineScope inUse;
};

}  // namespace testing_support
