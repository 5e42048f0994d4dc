#include "Ferun/Core/CRC32.h"

#include <zlib.h>

#include <algorithm>

namespace ferun::core {

void CRC32::process(const std::string& text)
{
    process(text.data(), text.size());
}

void CRC32::process(const void* data, std::uint64_t size)
{
    // zlib's CRC gives exactly the byte-wise table result, several bytes per step; it takes and
    // returns the complemented register. Its size_t length covers every 64-bit size here, but
    // the loop keeps a 32-bit size_t honest too.
    const auto* bytes = static_cast<const Bytef*>(data);
    std::uint64_t left = size;
    unsigned long crc = ~crcRegister;
    while (left > 0) {
        const std::uint64_t piece = std::min<std::uint64_t>(left, static_cast<z_size_t>(-1));
        crc = crc32_z(crc, bytes, static_cast<z_size_t>(piece));
        bytes += piece;
        left -= piece;
    }
    crcRegister = ~static_cast<std::uint32_t>(crc);
    count += size;
}

void CRC32::reset(std::uint32_t initial)
{
    crcRegister = reverseBits(initial);
    count = 0;
}

void CRC32::combine(const CRC32& other)
{
    // The length goes in modulo 2^32 as on the platform where saves were first written, so
    // checksums agree everywhere.
    const auto length = static_cast<z_off_t>(static_cast<std::uint32_t>(other.count));
    const auto combined = static_cast<std::uint32_t>(crc32_combine(value(), other.value(), length));
    crcRegister = reverseBits(combined);
    count += other.count;
}

std::uint32_t CRC32::reverseBits(std::uint32_t value)
{
    value = ((value >> 1) & 0x55555555u) | ((value & 0x55555555u) << 1);
    value = ((value >> 2) & 0x33333333u) | ((value & 0x33333333u) << 2);
    value = ((value >> 4) & 0x0F0F0F0Fu) | ((value & 0x0F0F0F0Fu) << 4);
    value = ((value >> 8) & 0x00FF00FFu) | ((value & 0x00FF00FFu) << 8);
    return (value >> 16) | (value << 16);
}

} // namespace ferun::core
