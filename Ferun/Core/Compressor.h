#pragma once

#include "Ferun/Core/Limits.h"
#include "Ferun/Core/PacketBuffer.h"

#include <cstdint>
#include <memory>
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
    // output passes the caller's limit (see Limits.h for the arithmetic of the default), and
    // bytes after the end of the stream are refused rather than ignored.
    static constexpr std::uint64_t defaultMaxUncompressedSize = limits::maxUncompressedSize;

    std::vector<char> compressData(const char* data, std::uint64_t size,
                                   CompressionLevel level = CompressionLevel::Default) const;
    std::vector<char> uncompressData(const char* data, std::uint64_t size,
                                     std::uint64_t maxUncompressedSize = defaultMaxUncompressedSize) const;

    // Inflates onto the end of output, which keeps what it held before (a packet's header):
    // zlib writes straight into it, in one call while the room lasts, and the room is not
    // filled first. Room for expectedSize bytes is taken at once, so a close guess spares the
    // copies of growing (a guess too large costs only address space). The limit and the errors
    // are those of uncompressData; after an error the output has its old size again.
    void uncompressDataOnto(PacketBuffer& output, const char* data, std::uint64_t size, std::uint64_t expectedSize,
                            std::uint64_t maxUncompressedSize = defaultMaxUncompressedSize) const;

    // The same with a smaller piece of input (and of output for each call of zlib), so the
    // piece-wise path can be exercised on small inputs.
    std::vector<char> compressData(const char* data, std::uint64_t size, CompressionLevel level,
                                   std::uint64_t pieceSize) const;
    std::vector<char> uncompressData(const char* data, std::uint64_t size, std::uint64_t maxUncompressedSize,
                                     std::uint64_t pieceSize) const;
    void uncompressDataOnto(PacketBuffer& output, const char* data, std::uint64_t size, std::uint64_t expectedSize,
                            std::uint64_t maxUncompressedSize, std::uint64_t pieceSize) const;

    // One zlib stream of bytes that arrive in parts: a writer compresses each part as soon as it
    // is ready while the next is still being made. The stream is that of compressData over the
    // parts laid end to end.
    class Stream {
    public:
        // Room for the output of about expectedSize bytes of input is taken up front. Throws
        // "Could not initialize." when zlib cannot start.
        explicit Stream(CompressionLevel level = CompressionLevel::Default, std::uint64_t expectedSize = 0);
        Stream(const Stream&) = delete;
        Stream& operator=(const Stream&) = delete;
        ~Stream();

        // Compresses the next part; throws "Error compressing data (" with zlib's code.
        void add(const char* data, std::uint64_t size);
        // Ends the stream and hands over the compressed bytes; nothing may be added afterwards.
        std::vector<char> finish();

    private:
        struct State;
        std::unique_ptr<State> state;
    };
};

} // namespace ferun::core
