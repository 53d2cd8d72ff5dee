#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace flate {

// The bytes as a zlib stream (RFC 1950), as PNG's image data holds them: greedy matches that a
// hash chain finds, in blocks with Huffman codes made for each. Within a few percent of zlib's
// default level on the program's pictures, which are mostly repeats.
std::vector<std::uint8_t> ZlibCompress(std::span<const std::uint8_t> bytes);

}  // namespace flate
