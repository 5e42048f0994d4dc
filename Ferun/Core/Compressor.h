#pragma once

#include "Ferun/Core/Limits.h"

#include <cstdint>
#include <vector>

namespace ferun::core {

// Handed to zlib unchanged as its compression level.
enum class CompressionLevel : int {
    Default = -1,
};

// Turns bytes into a complete zlib stream and back. Saves keep their world packet in this
// form and the statistics reporter compresses its request bodies with it.
class Compressor {
public:
    // zlib counts the bytes it is given in 32 bits; longer inputs are handed over in pieces of
    // at most this size, so nothing past 4 GiB is silently dropped.
    static constexpr std::uint64_t maxPieceSize = 0xFFFFFFFFu;

    // A compressed body comes from saves and peers: inflating stops with an error once the
    // output passes the caller's limit (see Limits.h for the arithmetic of the default).
    static constexpr std::uint64_t defaultMaxUncompressedSize = limits::maxUncompressedSize;

    std::vector<char> compressData(const char* data, std::uint64_t size,
                                   CompressionLevel level = CompressionLevel::Default) const;
    std::vector<char> uncompressData(const char* data, std::uint64_t size,
                                     std::uint64_t maxUncompressedSize = defaultMaxUncompressedSize) const;

    // The same with a smaller input piece, so the piece-wise path can be exercised on small inputs.
    std::vector<char> compressData(const char* data, std::uint64_t size, CompressionLevel level,
                                   std::uint64_t pieceSize) const;
    std::vector<char> uncompressData(const char* data, std::uint64_t size, std::uint64_t maxUncompressedSize,
                                     std::uint64_t pieceSize) const;
};

} // namespace ferun::core
