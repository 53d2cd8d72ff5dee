#pragma once
#include <cstdint>

// The I/O ports of this PC's cards.
namespace pc::port {

constexpr std::uint16_t OplIndex = 0x388;  // read: the chip's status
constexpr std::uint16_t OplData = 0x389;
constexpr std::uint16_t DacWriteIndex = 0x3C8;
constexpr std::uint16_t DacData = 0x3C9;
constexpr std::uint16_t CrtcIndex = 0x3D4;
constexpr std::uint16_t CrtcData = 0x3D5;
constexpr std::uint16_t InputStatus1 = 0x3DA;  // bit 3: vertical retrace

}  // namespace pc::port
