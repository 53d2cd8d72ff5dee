#pragma once
#include <filesystem>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "pc/Frame.h"

namespace host {

// The files of the next number after `last` that none of its names is taken by in `folder`,
// nightferry-0001 followed by each of `endings`; `last` becomes that number.
std::vector<std::filesystem::path> NextNumberedFiles(const std::filesystem::path& folder, int& last,
                                                     std::initializer_list<std::string_view> endings);

// Saves both forms of a frame into a folder under the next free number: nightferry-0001.png (the
// raw screen, indexed) and nightferry-0001-1600x1200.png (the aspect-correct picture), and names
// them, or the reason they could not be saved, in one line on standard error.
class NumberedShots {
 public:
  // The default folder is the current one, named by nothing but the files' names, so that a folder
  // of any depth, or one that cannot be named any more, is no different.
  explicit NumberedShots(std::filesystem::path shotFolder = {}) : folder(std::move(shotFolder)) {}
  // Returns whether both files were saved.
  bool Save(const pc::Frame& frame);

 private:
  std::filesystem::path folder;
  int lastNumber = 0;
};

}  // namespace host
