#include "NumberedShots.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "ScreenShot.h"
#include "host/message/ErrorLine.h"
#include "host/picture/AspectPicture.h"

namespace host {

std::vector<std::filesystem::path> NextNumberedFiles(const std::filesystem::path& folder, int& last,
                                                     std::initializer_list<std::string_view> endings) {
  std::vector<std::filesystem::path> files;
  // Numbers already taken, by this run or an earlier one, are passed over. A folder that cannot
  // be looked into takes the next number, and the file then says why it cannot be written.
  auto taken = [](const std::filesystem::path& file) {
    std::error_code unreadable;
    return std::filesystem::exists(file, unreadable);
  };
  do {
    ++last;
    char stem[32];
    std::snprintf(stem, sizeof stem, "nightferry-%04d", last);
    files.clear();
    for (std::string_view ending : endings) files.push_back(folder / (stem + std::string(ending)));
  } while (std::any_of(files.begin(), files.end(), taken));
  return files;
}

bool NumberedShots::Save(const pc::Frame& frame) {
  std::string enlarged =
      "-" + std::to_string(AspectPictureSize.width) + "x" + std::to_string(AspectPictureSize.height) + ".png";
  std::vector<std::filesystem::path> files = NextNumberedFiles(folder, lastNumber, {".png", enlarged});
  try {
    SaveScreenShot(files[0], frame);
    SaveAspectShot(files[1], frame);
  } catch (const std::runtime_error& error) {
    SayError(error.what());
    return false;
  }
  SayError("saved " + files[0].filename().string() + " and " + files[1].filename().string());
  return true;
}

}  // namespace host
