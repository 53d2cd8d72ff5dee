// The PNG files the captures write: a few chunks, each with its CRC, around the rows deflated by
// the platform's compressor. Written here rather than by libpng, which would be most of the code
// of a shot (and a fifth of the web page) for the two kinds of picture the program saves.
#include "Png.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "AtomicFile.h"
#include "flate/Crc32.h"
#include "flate/Deflate.h"

namespace host {

namespace {

constexpr std::array<std::uint8_t, 8> Signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The format's numbers for the colour types and the row filters used here.
constexpr std::uint8_t IndexedColours = 3;
constexpr std::uint8_t RgbaColours = 6;
constexpr std::uint8_t NoFilter = 0;
constexpr std::uint8_t SubFilter = 1;  // each byte less the same byte of the pixel before

struct PngPicture {
  int width = 0;
  int height = 0;
  std::uint8_t colourType = RgbaColours;
  int bytesPerPixel = 4;
  const std::uint8_t* pixels = nullptr;
  std::span<const std::uint8_t> palette;  // red, green, blue triples for an indexed picture
  PixelAspect aspect;
};

void AppendBigEndian(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A chunk: the length of its data, its kind, the data, and the CRC of kind and data.
void AppendChunk(std::vector<std::uint8_t>& file, std::string_view kind, std::span<const std::uint8_t> data) {
  AppendBigEndian(file, static_cast<std::uint32_t>(data.size()));
  std::size_t kindAt = file.size();
  file.insert(file.end(), kind.begin(), kind.end());
  file.insert(file.end(), data.begin(), data.end());
  AppendBigEndian(file, flate::Crc32(std::span(file).subspan(kindAt)));
}

// Each row after its filter's number: an indexed picture's as they are, as PNG encoders leave
// them; an RGBA picture's by the Sub filter, which turns an enlarged pixel's repeats into zeros.
std::vector<std::uint8_t> FilteredRows(const PngPicture& picture) {
  auto rowBytes = static_cast<std::size_t>(picture.width) * picture.bytesPerPixel;
  auto step = static_cast<std::size_t>(picture.bytesPerPixel);
  bool sub = picture.colourType == RgbaColours;
  std::vector<std::uint8_t> rows((rowBytes + 1) * picture.height);
  for (int y = 0; y < picture.height; ++y) {
    const std::uint8_t* row = picture.pixels + rowBytes * y;
    std::uint8_t* out = rows.data() + (rowBytes + 1) * y;
    *out++ = sub ? SubFilter : NoFilter;
    std::size_t x = sub ? std::min(step, rowBytes) : rowBytes;
    std::copy(row, row + x, out);
    for (; x < rowBytes; ++x) out[x] = static_cast<std::uint8_t>(row[x] - row[x - step]);
  }
  return rows;
}

void WritePng(const std::filesystem::path& path, const PngPicture& picture) {
  AtomicFile file(path);
  std::vector<std::uint8_t> png(Signature.begin(), Signature.end());
  std::vector<std::uint8_t> header;
  AppendBigEndian(header, static_cast<std::uint32_t>(picture.width));
  AppendBigEndian(header, static_cast<std::uint32_t>(picture.height));
  // 8 bits a sample, then the colour type, deflate, the adaptive filters' method, no interlace.
  header.insert(header.end(), {8, picture.colourType, 0, 0, 0});
  AppendChunk(png, "IHDR", header);
  if (!picture.palette.empty()) AppendChunk(png, "PLTE", picture.palette);
  // pHYs counts pixels per unit along each axis: a pixel 5 wide and 6 high has 6 across for 5
  // down; the unit is left unknown, which makes it the aspect alone.
  std::vector<std::uint8_t> aspect;
  AppendBigEndian(aspect, static_cast<std::uint32_t>(picture.aspect.height));
  AppendBigEndian(aspect, static_cast<std::uint32_t>(picture.aspect.width));
  aspect.push_back(0);
  AppendChunk(png, "pHYs", aspect);
  AppendChunk(png, "IDAT", flate::ZlibCompress(FilteredRows(picture)));
  AppendChunk(png, "IEND", {});
  file.Write(png);
  file.Commit();
}

}  // namespace

void SavePng(const std::filesystem::path& path, const RgbaImage& image) {
  WritePng(path,
           {.width = image.width, .height = image.height, .pixels = image.rgba.data(), .palette = {}, .aspect = {}});
}

void SaveIndexedPng(const std::filesystem::path& path, const IndexedImage& image) {
  WritePng(path, {.width = image.width,
                  .height = image.height,
                  .colourType = IndexedColours,
                  .bytesPerPixel = 1,
                  .pixels = image.indices.data(),
                  .palette = image.palette,
                  .aspect = PixelAspectOn4By3(image.width, image.height)});
}

}  // namespace host
