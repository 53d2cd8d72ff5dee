#include <algorithm>
#include <cctype>

#include "Kernel.h"

namespace bgi {

namespace {

// Driver names compare as DOS file names do: without regard to case.
bool SameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
  });
}

int FindDriver(std::string_view name) {
  const auto& drivers = Kernel().drivers;
  const auto found = std::find_if(drivers.begin(), drivers.end(),
                                  [&](const DriverEntry& entry) { return SameName(entry.name, name); });
  return found == drivers.end() ? -1 : static_cast<int>(found - drivers.begin());
}

}  // namespace

int InstallUserDriver(std::string_view name, DetectRoutine detect) {
  auto& drivers = Kernel().drivers;
  const int existing = FindDriver(name);
  if (existing >= 0) {
    drivers[static_cast<std::size_t>(existing)].detect = detect;
    return existing + 1;
  }
  if (drivers.size() >= DriverSlots || name.empty()) return Fail(grError);
  drivers.push_back({std::string(name), detect, std::nullopt});
  return static_cast<int>(drivers.size());
}

std::int16_t RegisterBgiDriver(std::span<const std::uint8_t> image) {
  DriverImage driver;
  if (const int result = ReadDriverImage(image, driver); result != grOk) return static_cast<std::int16_t>(Fail(result));
  // A sound image whose name is in no entry is refused as BGI refuses it, as an invalid
  // driver: the kernel would not know which driver number it stands for.
  const int slot = FindDriver(driver.name);
  if (slot < 0) return static_cast<std::int16_t>(Fail(grInvalidDriver));
  Kernel().drivers[static_cast<std::size_t>(slot)].image = std::move(driver);
  return static_cast<std::int16_t>(slot);
}

std::int16_t RegisterBgiFont(std::span<const std::uint8_t> image) {
  StrokedFont font;
  if (const int result = ReadFontImage(image, font); result != grOk) return static_cast<std::int16_t>(Fail(result));
  for (int number = TriplexFont; number < FontSlots; ++number) {
    if (font.name == FontName(number)) {
      Kernel().fonts[static_cast<std::size_t>(number)] = std::move(font);
      return static_cast<std::int16_t>(number);
    }
  }
  return static_cast<std::int16_t>(Fail(grInvalidFontNum));
}

}  // namespace bgi
