#pragma once

#include "Ferun/Core/Checksum.h"

#include <cstdint>
#include <string>

namespace ferun::core {

// CRC-32 as zlib, PNG and Ethernet compute it (reflected polynomial 0xEDB88320, all-ones start,
// final complement). A value type: resources return it by value and futures carry it between threads.
class CRC32 : public Checksum {
public:
    CRC32() = default;
    CRC32(const CRC32&) = default;
    CRC32& operator=(const CRC32&) = default;
    ~CRC32() override = default;

    std::uint32_t value() const override { return ~crcRegister; }
    void process(const std::string& text) override;
    void process(const void* data, std::uint64_t size) override;
    // Loads the register with the bit-reversal of the given value; 0xFFFFFFFF gives a fresh accumulator.
    void reset(std::uint32_t initial) override;

    // Merges another accumulator into this one. The merged value is stored the way reset stores
    // its argument, so it is not the plain CRC of both byte sequences; saves and the world data
    // checksum that host and clients compare have exactly this form, so it must not change.
    void combine(const CRC32& other);

    std::uint64_t getCount() const { return count; }

    static std::uint32_t reverseBits(std::uint32_t value);

private:
    std::uint32_t crcRegister = 0xFFFFFFFFu;
    std::uint64_t count = 0;
};

} // namespace ferun::core
