#pragma once
#include <cstdint>
#include <span>

namespace flate {

// The CRC-32 of PNG chunks and gzip members (reflected polynomial EDB88320h), continued from
// `crc`, the CRC of the bytes before.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);

}  // namespace flate
