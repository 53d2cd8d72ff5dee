#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>

#include "Image.h"
#include "pc/Frame.h"

namespace host {

// Each writer throws std::runtime_error with a one-line reason when the file cannot be written.
// PNG files are written under a temporary name and renamed into place when complete.
void SavePng(const std::filesystem::path& path, const RgbaImage& image);
// An indexed PNG with the image's palette and a pHYs chunk with the pixel aspect on a 4:3 screen.
void SaveIndexedPng(const std::filesystem::path& path, const IndexedImage& image);
// The 80 x 25 text screen as UTF-8, code page 437 mapped to Unicode, 25 lines.
std::string TextScreenAsUtf8(const pc::Frame& frame);
void SaveText(const std::filesystem::path& path, const std::string& text);

// A 16-bit stereo WAV written as the samples come; the header is completed on Close. The path
// "-" is standard output: a stream whose header, written first, leaves the length open.
class WavWriter {
 public:
  WavWriter(const std::filesystem::path& path, int sampleRate);
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;
  void Append(std::span<const std::int16_t> stereo);
  void Close();

 private:
  std::FILE* file = nullptr;
  bool streaming = false;
  std::uint32_t dataBytes = 0;
  int sampleRate;
  std::filesystem::path path;
};

}  // namespace host
