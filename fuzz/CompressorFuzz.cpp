#include "Ferun/Core/Compressor.h"
#include "Ferun/Core/Exception.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

// The outcome of inflating: the bytes, or nothing when the stream was refused.
bool inflate(const char* data, std::size_t size, std::uint64_t limit, std::uint64_t pieceSize, std::vector<char>& out)
{
    try {
        out = ferun::core::Compressor().uncompressData(data, size, limit, pieceSize);
        return true;
    } catch (const ferun::core::Exception&) {
        return false;
    }
}

} // namespace

// Compressed bodies come from saves and peers. Inflating must stay within its limit, must not
// depend on how the input is cut into pieces, and what it accepts must pack and unpack again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    // Small enough that a bomb reaches it in a few steps, large enough for several output steps.
    constexpr std::uint64_t limit = 1 << 17;
    const auto* data = reinterpret_cast<const char*>(bytes);
    std::vector<char> whole;
    const bool accepted = inflate(data, size, limit, ferun::core::Compressor::maxPieceSize, whole);
    std::vector<char> pieces;
    const bool acceptedInPieces = inflate(data, size, limit, 3, pieces);
    check(accepted == acceptedInPieces);
    if (accepted) {
        check(whole == pieces);
        check(whole.size() <= limit);
        const ferun::core::Compressor compressor;
        const std::vector<char> packed = compressor.compressData(whole.data(), whole.size());
        check(compressor.uncompressData(packed.data(), packed.size(), limit) == whole);
    }
    return 0;
}
