#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace host {

// The VGA's 8 x 16 character set (code page 437), one byte per scan line, bit 7 leftmost.
using VgaFont = std::array<std::array<std::uint8_t, 16>, 256>;

// Debian's console-data ships the VGA font as a PSF file.
constexpr const char* VgaFontPath = "/usr/share/consolefonts/default8x16.psf.gz";

// Loads it once; throws std::runtime_error with a one-line reason when it cannot.
const VgaFont& TheVgaFont();

}  // namespace host
