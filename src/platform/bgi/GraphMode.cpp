#include "Kernel.h"
#include "pc/Services.h"

namespace bgi {

namespace {

std::uint8_t BiosMode() {
  pc::Registers registers;
  registers.ah = 0x0F;
  pc::Intr(0x10, registers);
  return registers.al;
}

void SetBiosMode(std::uint8_t mode) {
  pc::Registers registers;
  registers.ah = 0x00;
  registers.al = mode;
  pc::Intr(0x10, registers);
}

// The slot whose detect callback first answers 0 or more, in table order, with that answer
// as the mode; -1 when none does.
int DetectDriver(int& mode) {
  const auto& drivers = Kernel().drivers;
  for (std::size_t slot = 0; slot < drivers.size(); ++slot) {
    if (drivers[slot].detect == nullptr) continue;
    const std::int16_t answer = drivers[slot].detect();
    if (answer >= 0) {
      mode = answer;
      return static_cast<int>(slot);
    }
  }
  return -1;
}

// The slot the driver number names, or the error code of why it cannot be used.
int ChooseDriver(int driver, int& mode) {
  int slot = driver - 1;
  if (driver == Detect) {
    slot = DetectDriver(mode);
    if (slot < 0) return grNotDetected;
  }
  if (slot < 0 || slot >= static_cast<int>(Kernel().drivers.size())) return grInvalidDriver;
  // The kernel carries no driver files and searches no path: an entry without a registered
  // image is a driver whose file is not there.
  const auto& image = Kernel().drivers[static_cast<std::size_t>(slot)].image;
  if (!image) return grFileNotFound;
  if (mode < 0 || mode >= static_cast<int>(image->modes.size())) return grInvalidMode;
  return slot;
}

}  // namespace

void InitGraph(int& driver, int& mode, std::string_view /*path: no driver file is ever read*/) {
  KernelState& kernel = Kernel();
  const int slot = ChooseDriver(driver, mode);
  if (slot < 0) {
    driver = Fail(slot);
    return;
  }
  const DriverMode& chosen =
      kernel.drivers[static_cast<std::size_t>(slot)].image->modes[static_cast<std::size_t>(mode)];
  if (!kernel.graphicsOn) kernel.textMode = BiosMode();
  SetBiosMode(chosen.biosMode);
  // A BIOS that does not know the mode leaves the screen as it was.
  if (BiosMode() != chosen.biosMode) {
    driver = Fail(grInvalidMode);
    return;
  }
  kernel.graphicsOn = true;
  kernel.mode = chosen;
  kernel.colour = MaxColour;  // BGI's default drawing colour is the highest one
  kernel.style = TextStyle{};
  kernel.result = grOk;
  driver = slot + 1;
}

void CloseGraph() {
  KernelState& kernel = Kernel();
  if (!kernel.graphicsOn) return;
  SetBiosMode(kernel.textMode);
  kernel.graphicsOn = false;
}

}  // namespace bgi
