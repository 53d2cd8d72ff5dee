#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "assets/EmbeddedAssets.h"
#include "bgi/Graph.h"
#include "bgi/ImageFormat.h"
#include "pc/CurrentMachine.h"
#include "pc/Machine.h"
#include "pc/Services.h"
#include "support/Mode13h.h"

namespace bgitest {

// A driver image in the kernel's layout with one 320 x 200 x 256 mode.
inline std::vector<std::uint8_t> DriverImage(const std::string& name, std::uint8_t biosMode = 0x13) {
  using namespace bgi::format;
  std::vector<std::uint8_t> image(DriverSignature.begin(), DriverSignature.end());
  image.push_back(DriverFormatVersion);
  std::string field = name;
  field.resize(DriverNameLength, '\0');
  image.insert(image.end(), field.begin(), field.end());
  image.push_back(1);
  image.push_back(biosMode);
  AppendWord(image, 320);
  AppendWord(image, 200);
  AppendWord(image, 256);
  AppendChecksum(image);
  return image;
}

inline std::int16_t AnyHardware() { return 0; }

// The smallest box around the pixels of one colour that are not 0.
struct InkBox {
  int left = 320, top = 200, right = -1, bottom = -1;
  bool Empty() const { return right < 0; }
};

// A fresh machine in text mode with the kernel's tables just filled.
class GraphKernelTest : public testing::Test {
 protected:
  GraphKernelTest() { bgi::StartGraphKernel(); }

  // SVGA256 from the program's images, its mode entered and the Triplex font registered.
  void EnterSvgaMode() {
    bgi::InstallUserDriver("SVGA256", AnyHardware);
    ASSERT_EQ(bgi::RegisterBgiDriver(assets::Svga256DriverFile), 6);
    ASSERT_EQ(bgi::RegisterBgiFont(assets::TriplexFontFile), 1);
    int driver = bgi::Detect, mode = 0;
    bgi::InitGraph(driver, mode, "");
    ASSERT_EQ(bgi::GraphResult(), bgi::grOk);
  }

  static std::uint8_t Pixel(int x, int y) { return testing_support::PixelAt(pc::CurrentMachine(), x, y); }

  static void ClearScreen() {
    for (std::uint32_t offset = 0; offset < 0x10000; ++offset) pc::CurrentMachine().Video().Memory(offset) = 0;
  }

  static InkBox Ink() {
    InkBox box;
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 320; ++x) {
        if (Pixel(x, y) == 0) continue;
        box.left = std::min(box.left, x), box.right = std::max(box.right, x);
        box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
      }
    }
    return box;
  }

  // Draws `text` on a cleared screen and returns where its ink landed.
  static InkBox InkOf(int x, int y, const std::string& text) {
    ClearScreen();
    bgi::OutTextXY(x, y, text);
    return Ink();
  }

  pc::Machine machine{pc::MachineOptions{}};
  pc::CurrentMachineScope inUse{machine};
};

}  // namespace bgitest
