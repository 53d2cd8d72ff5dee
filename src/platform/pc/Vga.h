#pragma once
#include <array>
#include <cstdint>

#include "Frame.h"
#include "Time.h"

namespace pc {

// The VGA card: video memory A0000h..BFFFFh, the DAC, the CRT controller's registers and the
// refresh timing. It knows nothing of who watches it; the machine latches its frames.
class Vga {
 public:
  static constexpr std::uint32_t GraphicsBase = 0x00000;  // A000:0000
  static constexpr std::uint32_t TextBase = 0x18000;      // B800:0000
  static constexpr std::uint8_t PresetRowScanRegister = 0x08;
  static constexpr std::uint8_t CursorStartRegister = 0x0A;
  static constexpr std::uint8_t CursorEndRegister = 0x0B;
  static constexpr std::uint8_t CursorHighRegister = 0x0E;
  static constexpr std::uint8_t CursorLowRegister = 0x0F;

  Vga();

  VideoMode Mode() const { return mode; }
  // A BIOS mode set at `now`: clears video memory, loads the default palette, resets the CRTC
  // and switches the dot clock; refreshes go on from the last one at the new rate.
  void SetMode(VideoMode newMode, Nanoseconds now);

  std::uint8_t& Memory(std::uint32_t offset) { return memory[offset & 0x1FFFF]; }
  std::uint8_t Memory(std::uint32_t offset) const { return memory[offset & 0x1FFFF]; }
  std::uint8_t* MemoryAt(std::uint32_t offset) { return &memory[offset]; }
  const DacTable& Dac() const { return dac; }

  void WriteDacIndex(std::uint8_t index);
  void WriteDacData(std::uint8_t value);
  void WriteCrtcIndex(std::uint8_t index) { crtcIndex = index; }
  void WriteCrtcData(std::uint8_t value);
  std::uint8_t ReadCrtcData() const;
  std::uint8_t Crtc(std::uint8_t index) const { return crtc[index % crtc.size()]; }

  // Refresh timing: 25.175 MHz / (800 x 449) in 320 x 200, 28.322 MHz / (900 x 449) in text
  // mode, both about 70.086 Hz. The vertical retrace pulse lasts two scan lines.
  Nanoseconds RefreshTime(std::uint64_t refresh) const;
  Nanoseconds RetraceLength() const { return retraceNs; }
  std::uint64_t FirstRefreshAtOrAfter(Nanoseconds time) const;
  bool InRetrace(Nanoseconds time) const;
  // The next time at or after `time` when the retrace bit changes.
  Nanoseconds NextRetraceEdge(Nanoseconds time) const;

  void Latch(std::uint64_t refresh, Frame& frame) const;

 private:
  void SetTiming();
  void LoadDefaultPalette();

  VideoMode mode = VideoMode::Text80x25;
  std::array<std::uint8_t, 0x20000> memory{};
  DacTable dac{};
  std::uint16_t dacWritePosition = 0;  // index * 3 + component
  std::array<std::uint8_t, 0x19> crtc{};
  std::uint8_t crtcIndex = 0;
  // A mode set restarts the timing from the refresh count it had reached.
  std::uint64_t anchorRefresh = 0;
  Nanoseconds anchorTime = 0;
  std::int64_t frameNsNumerator = 0;  // a frame lasts frameNsNumerator / frameNsDenominator ns
  std::int64_t frameNsDenominator = 1;
  Nanoseconds retraceNs = 0;
};

}  // namespace pc
