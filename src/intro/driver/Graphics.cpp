#include "Graphics.h"

#include "assets/EmbeddedAssets.h"
#include "bgi/Graph.h"
#include "crt/Console.h"
#include "toolkit/VgaHelpers.h"

namespace driver {

pc::DacTable ScenePalette{};

void StartGraphics() {
  // The driver image binds to the entry of its name, so the entry must be there first.
  bgi::InstallUserDriver("SVGA256", DetectSvgaMode);
  crt::Write(static_cast<long>(bgi::RegisterBgiDriver(assets::Svga256DriverFile)));
  crt::Write(static_cast<long>(bgi::RegisterBgiFont(assets::TriplexFontFile)));
  int graphDriver = bgi::Detect;
  int graphMode = 0;
  bgi::InitGraph(graphDriver, graphMode, "");
}

std::int16_t DetectSvgaMode() { return 0; }

void ApplyPalette(std::span<const std::uint8_t, pc::DacBytes> table) {
  for (int index = 0; index < 256; ++index) {
    const std::size_t at = static_cast<std::size_t>(index) * 3;
    toolkit::SetDacColour(static_cast<std::uint8_t>(index), table[at], table[at + 1], table[at + 2]);
  }
}

void ApplyScenePalette() { ApplyPalette(ScenePalette); }

}  // namespace driver
