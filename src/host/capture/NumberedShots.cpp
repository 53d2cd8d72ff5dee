#include "NumberedShots.h"

#include <cstdio>
#include <stdexcept>
#include <string>

#include "ScreenShot.h"
#include "host/message/ErrorLine.h"
#include "host/picture/AspectPicture.h"

namespace host {

namespace {
std::string Numbered(int number, bool enlarged) {
  char name[64];
  std::snprintf(name, sizeof name, "nightferry-%04d", number);
  std::string file = name;
  if (enlarged) file += "-" + std::to_string(AspectPictureSize.width) + "x" + std::to_string(AspectPictureSize.height);
  return file + ".png";
}
}  // namespace

bool NumberedShots::Save(const pc::Frame& frame) {
  // Numbers already taken, by this run or an earlier one, are passed over. A folder that cannot
  // be looked into takes the next number, and the save then says why it cannot be written.
  auto taken = [this](const std::string& name) {
    std::error_code unreadable;
    return std::filesystem::exists(folder / name, unreadable);
  };
  std::string raw, enlarged;
  do {
    ++lastNumber;
    raw = Numbered(lastNumber, false);
    enlarged = Numbered(lastNumber, true);
  } while (taken(raw) || taken(enlarged));
  try {
    SaveScreenShot(folder / raw, frame);
    SaveAspectShot(folder / enlarged, frame);
  } catch (const std::runtime_error& error) {
    SayError(error.what());
    return false;
  }
  SayError("saved " + raw + " and " + enlarged);
  return true;
}

}  // namespace host
