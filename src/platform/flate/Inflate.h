#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace flate {

// Inflates a raw deflate stream (RFC 1951) into `out`: the number of bytes it made, or nothing
// when the stream is broken, ends early or would not fit.
std::optional<std::size_t> Inflate(std::span<const std::uint8_t> stream, std::span<std::uint8_t> out);

// The contents of a gzip file's one member (RFC 1952), its length and CRC checked, or nothing
// when the file is not that or would inflate to more than `most` bytes.
std::optional<std::vector<std::uint8_t>> Gunzip(std::span<const std::uint8_t> file, std::size_t most);

}  // namespace flate
