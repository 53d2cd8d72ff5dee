// The platform's deflate both ways, held to zlib: what it compresses zlib inflates to the same
// bytes, and it inflates what zlib makes with every kind of block; broken streams are refused.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "flate/Crc32.h"
#include "flate/Deflate.h"
#include "flate/Inflate.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes RandomBytes(std::size_t count, unsigned seed) {
  std::mt19937 random(seed);
  Bytes bytes(count);
  for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(random());
  return bytes;
}

Bytes Text(std::string_view text) { return Bytes(text.begin(), text.end()); }

// Inputs that reach each part of a compressor: nothing, too short to match, runs, literals that
// match nothing, repeats from the far end of the window, and a picture's few colours.
std::vector<std::pair<std::string, Bytes>> Inputs() {
  Bytes farRepeat = RandomBytes(32000, 1);
  farRepeat.insert(farRepeat.end(), farRepeat.begin(), farRepeat.end());
  Bytes fewColours = RandomBytes(100'000, 2);
  for (std::uint8_t& byte : fewColours) byte &= 3;
  return {{"empty", {}},
          {"one byte", {42}},
          {"two bytes", {7, 7}},
          {"text", Text("the bytes as a zlib stream, the bytes as a zlib stream, as PNG holds them")},
          {"zeros", Bytes(1 << 20, 0)},
          {"random", RandomBytes(70'000, 3)},
          {"far repeat", farRepeat},
          {"few colours", fewColours}};
}

Bytes ZlibInflated(const Bytes& stream, std::size_t size) {
  Bytes out(size + 1);
  uLongf made = out.size();
  EXPECT_EQ(uncompress(out.data(), &made, stream.data(), static_cast<uLong>(stream.size())), Z_OK);
  out.resize(made);
  return out;
}

// zlib's raw deflate stream (windowBits -15) or gzip file (31) of the bytes.
Bytes ZlibDeflated(const Bytes& bytes, int level, int strategy, int windowBits = -15, gz_header* header = nullptr) {
  z_stream stream{};
  EXPECT_EQ(deflateInit2(&stream, level, Z_DEFLATED, windowBits, 8, strategy), Z_OK);
  if (header != nullptr) deflateSetHeader(&stream, header);
  Bytes out(deflateBound(&stream, static_cast<uLong>(bytes.size())) + 64);
  stream.next_in = const_cast<Bytef*>(bytes.data());
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

TEST(Deflate, ZlibInflatesWhatItCompressesToTheSameBytes) {
  for (const auto& [name, bytes] : Inputs()) {
    EXPECT_EQ(ZlibInflated(flate::ZlibCompress(bytes), bytes.size()), bytes) << name;
  }
}

TEST(Deflate, FindsRunsAndRepeatsAcrossTheWindow) {
  EXPECT_LT(flate::ZlibCompress(Bytes(1 << 20, 0)).size(), 8'000u);
  // The second half costs little beside the first's literals, some 9 bits a byte.
  Bytes twice = RandomBytes(30'000, 4);
  twice.insert(twice.end(), twice.begin(), twice.end());
  EXPECT_LT(flate::ZlibCompress(twice).size(), 30'000u * 9 / 8 + 1'000);
}

TEST(Inflate, InflatesZlibsStoredFixedAndDynamicBlocks) {
  struct Setting {
    int level;
    int strategy;
  };
  for (Setting setting :
       {Setting{0, Z_DEFAULT_STRATEGY}, Setting{1, Z_DEFAULT_STRATEGY}, Setting{9, Z_DEFAULT_STRATEGY},
        Setting{9, Z_FIXED}, Setting{6, Z_HUFFMAN_ONLY}, Setting{6, Z_RLE}}) {
    for (const auto& [name, bytes] : Inputs()) {
      Bytes stream = ZlibDeflated(bytes, setting.level, setting.strategy);
      Bytes out(bytes.size());
      EXPECT_EQ(flate::Inflate(stream, out), bytes.size()) << name << " level " << setting.level;
      EXPECT_EQ(out, bytes) << name << " level " << setting.level << " strategy " << setting.strategy;
    }
  }
}

TEST(Inflate, RefusesBrokenStreams) {
  Bytes bytes = Inputs()[6].second;
  Bytes stream = ZlibDeflated(bytes, 9, Z_DEFAULT_STRATEGY);
  Bytes out(bytes.size());
  for (std::size_t cut : {std::size_t{0}, std::size_t{1}, stream.size() / 2, stream.size() - 1}) {
    EXPECT_EQ(flate::Inflate(std::span(stream).first(cut), out), std::nullopt) << "cut at " << cut;
  }
  Bytes tooSmall(bytes.size() - 1);
  EXPECT_EQ(flate::Inflate(stream, tooSmall), std::nullopt) << "more than fits";
  // Crafted blocks: a kind that does not exist; a stored block whose length's complement is
  // wrong; a fixed block whose first symbol copies from before the start.
  for (const Bytes& broken : {Bytes{0x07}, Bytes{0x01, 0x05, 0x00, 0x00, 0x00}, Bytes{0x03, 0x02, 0x00}}) {
    EXPECT_EQ(flate::Inflate(broken, out), std::nullopt) << int{broken[0]};
  }
}

TEST(Gunzip, ReadsOneMemberWithItsOptionalFieldsAndChecksIt) {
  Bytes contents = Text("PSF\x04 glyphs and glyphs and glyphs");
  std::string name = "default8x16.psf";
  std::string comment = "a comment";
  Bytes extra{'N', 'F', 2, 0, 1, 2};
  gz_header header{};
  header.extra = extra.data();
  header.extra_len = static_cast<uInt>(extra.size());
  header.name = reinterpret_cast<Bytef*>(name.data());
  header.comment = reinterpret_cast<Bytef*>(comment.data());
  header.hcrc = 1;
  Bytes file = ZlibDeflated(contents, 9, Z_DEFAULT_STRATEGY, 31, &header);
  EXPECT_EQ(flate::Gunzip(file, contents.size()), contents);
  EXPECT_EQ(flate::Gunzip(file, contents.size() - 1), std::nullopt) << "larger than asked for";
  Bytes wrongCrc = file;
  wrongCrc[wrongCrc.size() - 8] ^= 1;
  EXPECT_EQ(flate::Gunzip(wrongCrc, contents.size()), std::nullopt) << "a wrong CRC";
  EXPECT_EQ(flate::Gunzip(contents, contents.size()), std::nullopt) << "not gzip";
  EXPECT_EQ(flate::Gunzip(std::span(file).first(file.size() - 1), contents.size()), std::nullopt) << "cut short";
}

TEST(Crc32, IsTheCrcOfPngAndGzipAndContinues) {
  EXPECT_EQ(flate::Crc32(Text("123456789")), 0xCBF43926u);
  Bytes bytes = RandomBytes(5'000, 5);
  std::uint32_t first = flate::Crc32(std::span(bytes).first(1'234));
  EXPECT_EQ(flate::Crc32(std::span(bytes).subspan(1'234), first),
            crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
}

}  // namespace
