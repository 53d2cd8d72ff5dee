/*
 * Models the VGA's memory, palette and CRTC registers, and computes refresh times from the clock
 * instead of counting ticks. Each time is reckoned from an anchor, a refresh number and its time,
 * plus a whole number of frame lengths, so rounding does not build up from frame to frame.
 * Register writes change the stored state at once, and a latch copies that state into a frame.
 */
#include "Vga.h"

#include <algorithm>
#include <numeric>

#include "CursorShape.h"
#include "DefaultPalette.h"

namespace pc {

namespace {
constexpr int LinesPerFrame = 449;
constexpr int RetraceLines = 2;

struct DotTiming {
  std::int64_t clockHz;
  std::int64_t dotsPerLine;
};

DotTiming TimingOf(VideoMode mode) {
  if (mode == VideoMode::Text80x25) return {28'322'000, 900};
  return {25'175'000, 800};
}
}  // namespace

Vga::Vga() {
  SetTiming();
  LoadDefaultPalette();
  crtc[CursorStartRegister] = cursor::DefaultStart;
  crtc[CursorEndRegister] = cursor::DefaultEnd;
}

void Vga::SetMode(VideoMode newMode, Nanoseconds now) {
  // The order matters: the last refresh at or before now is found with the old frame length, and
  // anchorTime is taken while anchorRefresh still holds the old count. now must not lie before the
  // anchor.
  std::uint64_t lastRefresh = FirstRefreshAtOrAfter(now + 1) - 1;
  anchorTime = RefreshTime(lastRefresh);
  anchorRefresh = lastRefresh;
  mode = newMode;
  SetTiming();

  if (mode == VideoMode::Text80x25) {
    // Blank cells in light grey, as the BIOS leaves them.
    for (std::uint32_t cell = 0; cell < TextColumns * TextRows; ++cell) {
      memory[TextBase + cell * 2] = ' ';
      memory[TextBase + cell * 2 + 1] = 0x07;
    }
  } else {
    std::fill(memory.begin(), memory.begin() + 0x10000, 0);
  }
  LoadDefaultPalette();
  crtc.fill(0);
  crtc[CursorStartRegister] = cursor::DefaultStart;
  crtc[CursorEndRegister] = cursor::DefaultEnd;
}

// A frame lasts dotsPerFrame / clockHz seconds, kept as a reduced fraction of nanoseconds so
// that the timeline's arithmetic stays in 64 bits.
void Vga::SetTiming() {
  DotTiming timing = TimingOf(mode);
  std::int64_t frameDots = timing.dotsPerLine * LinesPerFrame;
  // In text mode 404,100 dots at 28,322,000 Hz reduce by a common factor of 2,000 to
  // 202,050,000,000 / 14,161, about 14,268,060 ns.
  std::int64_t common = std::gcd(frameDots * NanosecondsPerSecond, timing.clockHz);
  frameNsNumerator = frameDots * NanosecondsPerSecond / common;
  frameNsDenominator = timing.clockHz / common;
  retraceNs = ScaleExactly(RetraceLines * timing.dotsPerLine, NanosecondsPerSecond, timing.clockHz);
}

void Vga::LoadDefaultPalette() {
  dac = mode == VideoMode::Text80x25 ? DefaultTextPalette() : DefaultGraphicsPalette();
  dacWritePosition = 0;
}

// Index 10 gives position 30, its red byte; three data writes later the position is 33, the red of
// colour 11.
void Vga::WriteDacIndex(std::uint8_t index) { dacWritePosition = static_cast<std::uint16_t>(index * 3); }

void Vga::WriteDacData(std::uint8_t value) {
  // The DAC keeps six bits of each component; after blue the index moves on by itself.
  dac[dacWritePosition] = value & 0x3F;
  dacWritePosition = static_cast<std::uint16_t>((dacWritePosition + 1) % DacBytes);
}

void Vga::WriteCrtcData(std::uint8_t value) {
  if (crtcIndex < crtc.size()) crtc[crtcIndex] = value;
}

std::uint8_t Vga::ReadCrtcData() const { return crtcIndex < crtc.size() ? crtc[crtcIndex] : 0xFF; }

Nanoseconds Vga::RefreshTime(std::uint64_t refresh) const {
  // The counts are unsigned, so each branch subtracts the smaller from the larger.
  if (refresh <= anchorRefresh) {
    return anchorTime -
           ScaleExactly(static_cast<std::int64_t>(anchorRefresh - refresh), frameNsNumerator, frameNsDenominator);
  }
  return anchorTime +
         ScaleExactly(static_cast<std::int64_t>(refresh - anchorRefresh), frameNsNumerator, frameNsDenominator);
}

std::uint64_t Vga::FirstRefreshAtOrAfter(Nanoseconds time) const {
  if (time <= anchorTime) return anchorRefresh;
  return anchorRefresh +
         static_cast<std::uint64_t>(FirstCountAtOrAfter(time - anchorTime, frameNsNumerator, frameNsDenominator));
}

bool Vga::InRetrace(Nanoseconds time) const {
  // Adding 1 makes next strictly later than time, so next - 1 is the refresh whose pulse may still
  // be running. With next at 0 that subtraction wraps, and the check below discards the result.
  std::uint64_t next = FirstRefreshAtOrAfter(time + 1);
  Nanoseconds start = RefreshTime(next - 1);
  return next > 0 && time >= start && time < start + retraceNs;
}

Nanoseconds Vga::NextRetraceEdge(Nanoseconds time) const {
  std::uint64_t next = FirstRefreshAtOrAfter(time + 1);
  if (next > 0) {
    Nanoseconds end = RefreshTime(next - 1) + retraceNs;
    // Inside a pulse the next edge is its end; otherwise it is the start of the next pulse.
    if (time < end) return end;
  }
  return RefreshTime(next);
}

void Vga::Latch(std::uint64_t refresh, Frame& frame) const {
  frame.refresh = refresh;
  frame.mode = mode;
  std::copy_n(memory.begin() + GraphicsBase, frame.pixels.size(), frame.pixels.begin());
  std::copy_n(memory.begin() + TextBase, frame.text.size(), frame.text.begin());
  frame.dac = dac;
  frame.cursorStart = crtc[CursorStartRegister];
  frame.cursorEnd = crtc[CursorEndRegister];
  // High 0x07 and low 0xCF give 0x07CF, cell 1999, the last of the 80 x 25 screen.
  frame.cursorCell = static_cast<std::uint16_t>(crtc[CursorHighRegister] << 8 | crtc[CursorLowRegister]);
  frame.presetRowScan = crtc[PresetRowScanRegister];
}

}  // namespace pc
