#include "Ferun/Core/Compressor.h"

#include "Ferun/Core/Exception.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace ferun::core {

namespace {

// Compressed output grows in steps of this size, written by zlib straight into the result; the
// first room for inflated output is at least this.
constexpr std::size_t outputStep = 32768;

std::string getMessage(const z_stream& stream)
{
    return stream.msg != nullptr ? std::string(stream.msg) : std::string();
}

// Tops up zlib's input from what is left of the caller's range, at most one piece at a time.
void feedInput(z_stream& stream, const char*& next, std::uint64_t& left, std::uint64_t pieceSize)
{
    if (stream.avail_in == 0 && left > 0) {
        const std::uint64_t piece = std::min(left, pieceSize);
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(next));
        stream.avail_in = static_cast<uInt>(piece);
        next += piece;
        left -= piece;
    }
}

// Makes room for one more step at the end of a compressed result and points zlib at it. Only
// the step is zero-filled; the caller reserves a likely final size up front so that the result
// is not copied on every doubling.
void prepareOutput(z_stream& stream, std::vector<char>& result, std::uint64_t produced)
{
    const std::uint64_t needed = produced + outputStep;
    if (needed > result.capacity()) {
        result.reserve(static_cast<std::size_t>(std::max<std::uint64_t>(needed, std::uint64_t(result.capacity()) * 2)));
    }
    result.resize(static_cast<std::size_t>(needed));
    stream.next_out = reinterpret_cast<Bytef*>(result.data() + produced);
    stream.avail_out = static_cast<uInt>(outputStep);
}

} // namespace

std::vector<char> Compressor::compressData(const char* data, std::uint64_t size, CompressionLevel level) const
{
    return compressData(data, size, level, maxPieceSize);
}

std::vector<char> Compressor::uncompressData(const char* data, std::uint64_t size,
                                             std::uint64_t maxUncompressedSize) const
{
    return uncompressData(data, size, maxUncompressedSize, maxPieceSize);
}

std::vector<char> Compressor::compressData(const char* data, std::uint64_t size, CompressionLevel level,
                                           std::uint64_t pieceSize) const
{
    FERUN_ASSERT(pieceSize > 0 && pieceSize <= maxPieceSize);
    z_stream stream{};
    if (deflateInit(&stream, static_cast<int>(level)) != Z_OK) {
        FERUN_THROW("Could not initialize.");
    }

    std::vector<char> result;
    result.reserve(static_cast<std::size_t>(deflateBound(&stream, size)) + outputStep);
    std::uint64_t produced = 0;
    std::uint64_t left = size;
    const char* next = data;
    int code = Z_OK;
    do {
        feedInput(stream, next, left, pieceSize);
        prepareOutput(stream, result, produced);
        // Only the last piece may finish the stream.
        code = deflate(&stream, left == 0 ? Z_FINISH : Z_NO_FLUSH);
        produced += outputStep - stream.avail_out;
    } while (code == Z_OK);
    result.resize(static_cast<std::size_t>(produced));

    const std::string message = getMessage(stream);
    deflateEnd(&stream);
    if (code != Z_STREAM_END) {
        FERUN_THROW("Error compressing data (" + std::to_string(code) + "): " + message);
    }
    return result;
}

struct Compressor::Stream::State {
    z_stream stream{};
    std::vector<char> result;
    std::uint64_t produced = 0;
    bool finished = false;

    // Runs deflate until it has taken all its input (and, when finishing, written the end).
    void run(int flush)
    {
        int code = Z_OK;
        do {
            if (stream.avail_out == 0) {
                prepareOutput(stream, result, produced);
            }
            const uInt room = stream.avail_out;
            code = deflate(&stream, flush);
            produced += room - stream.avail_out;
        } while (code == Z_OK && (flush == Z_FINISH || stream.avail_out == 0));
        // Z_BUF_ERROR only says that a call could make no progress, which is no error here.
        const bool failed = flush == Z_FINISH ? code != Z_STREAM_END : code != Z_OK && code != Z_BUF_ERROR;
        if (failed) {
            FERUN_THROW("Error compressing data (" + std::to_string(code) + "): " + getMessage(stream));
        }
    }
};

Compressor::Stream::Stream(CompressionLevel level, std::uint64_t expectedSize) : state(std::make_unique<State>())
{
    if (deflateInit(&state->stream, static_cast<int>(level)) != Z_OK) {
        FERUN_THROW("Could not initialize.");
    }
    state->result.reserve(static_cast<std::size_t>(deflateBound(&state->stream, static_cast<uLong>(expectedSize))) +
                          outputStep);
}

Compressor::Stream::~Stream() { deflateEnd(&state->stream); }

void Compressor::Stream::add(const char* data, std::uint64_t size)
{
    FERUN_ASSERT(!state->finished);
    std::uint64_t left = size;
    const char* next = data;
    while (left > 0) {
        feedInput(state->stream, next, left, maxPieceSize);
        state->run(Z_NO_FLUSH);
    }
}

std::vector<char> Compressor::Stream::finish()
{
    FERUN_ASSERT(!state->finished);
    state->finished = true;
    state->run(Z_FINISH);
    state->result.resize(static_cast<std::size_t>(state->produced));
    return std::move(state->result);
}

namespace {

// One inflate stream, ended however its owner leaves.
struct InflateStream {
    InflateStream()
    {
        if (inflateInit(&stream) != Z_OK) {
            FERUN_THROW("Could not initialize.");
        }
    }
    InflateStream(const InflateStream&) = delete;
    InflateStream& operator=(const InflateStream&) = delete;
    ~InflateStream() { inflateEnd(&stream); }

    z_stream stream{};
};

// Throws for a stream that did not end where it should, kept out of the template so that the
// message names one function.
void checkInflated(int code, bool tooLarge, std::uint64_t trailing, std::uint64_t maxUncompressedSize,
                   const z_stream& stream)
{
    if (tooLarge) {
        FERUN_THROW("Error uncompressing data: the output exceeds " + std::to_string(maxUncompressedSize) +
                    " bytes.");
    }
    if (code != Z_STREAM_END) {
        FERUN_THROW("Error uncompressing data (" + std::to_string(code) + "): " + getMessage(stream));
    }
    if (trailing > 0) {
        FERUN_THROW("Error uncompressing data: " + std::to_string(trailing) + " bytes follow the end of the stream.");
    }
}

// Inflates onto the end of output, growing it with grow(output, size). zlib gets all the room
// there is in each call (up to a piece): it then copies nothing into its own window, which it
// does with the output of every call that ends before the stream does. The room never goes past
// the limit and one byte, the byte that shows a stream running on, so a stream that inflates
// past the limit takes no more memory than that before it is refused. On an error the output
// is cut back to where it started.
template <typename Buffer, typename Grow>
void inflateOnto(Buffer& output, const char* data, std::uint64_t size, std::uint64_t expectedSize,
                 std::uint64_t maxUncompressedSize, std::uint64_t pieceSize, Grow grow)
{
    FERUN_ASSERT(pieceSize > 0 && pieceSize <= Compressor::maxPieceSize);
    const std::size_t start = output.size();
    const std::uint64_t ceiling = maxUncompressedSize == UINT64_MAX ? UINT64_MAX : maxUncompressedSize + 1;
    const auto makeRoom = [&](std::uint64_t room) {
        const auto total = static_cast<std::size_t>(start + std::min(room, ceiling));
        output.reserve(total);
        grow(output, total);
    };
    InflateStream inflater;
    z_stream& stream = inflater.stream;
    std::uint64_t produced = 0;
    std::uint64_t left = size;
    const char* next = data;
    int code = Z_OK;
    bool tooLarge = false;
    try {
        makeRoom(std::max<std::uint64_t>(expectedSize, outputStep));
        do {
            feedInput(stream, next, left, pieceSize);
            std::uint64_t room = output.size() - start - produced;
            if (room == 0) {
                makeRoom(std::max(produced * 2, produced + outputStep));
                room = output.size() - start - produced;
            }
            const auto given = static_cast<uInt>(std::min(room, pieceSize));
            stream.next_out = reinterpret_cast<Bytef*>(output.data() + start + produced);
            stream.avail_out = given;
            code = inflate(&stream, Z_NO_FLUSH);
            produced += given - stream.avail_out;
            tooLarge = produced > maxUncompressedSize;
        } while (code == Z_OK && !tooLarge);
    } catch (...) {
        output.resize(start);
        throw;
    }
    const bool complete = code == Z_STREAM_END && !tooLarge;
    // The stream ends where its trailer says; bytes after it are no part of what was written.
    const std::uint64_t trailing = complete ? stream.avail_in + left : 0;
    output.resize(static_cast<std::size_t>(start + (complete && trailing == 0 ? produced : 0)));
    checkInflated(code, tooLarge, trailing, maxUncompressedSize, stream);
}

} // namespace

std::vector<char> Compressor::uncompressData(const char* data, std::uint64_t size, std::uint64_t maxUncompressedSize,
                                             std::uint64_t pieceSize) const
{
    // World packets inflate to several times their size; twice the input is the first room here
    // (a caller who knows better inflates onto a packet with its own guess), and the limit keeps a
    // hostile length from reserving more than the caller allows.
    std::vector<char> result;
    inflateOnto(result, data, size, std::min(maxUncompressedSize, size * 2), maxUncompressedSize, pieceSize,
                [](std::vector<char>& output, std::size_t total) { output.resize(total); });
    return result;
}

void Compressor::uncompressDataOnto(PacketBuffer& output, const char* data, std::uint64_t size,
                                    std::uint64_t expectedSize, std::uint64_t maxUncompressedSize) const
{
    uncompressDataOnto(output, data, size, expectedSize, maxUncompressedSize, maxPieceSize);
}

void Compressor::uncompressDataOnto(PacketBuffer& output, const char* data, std::uint64_t size,
                                    std::uint64_t expectedSize, std::uint64_t maxUncompressedSize,
                                    std::uint64_t pieceSize) const
{
    inflateOnto(output, data, size, expectedSize, maxUncompressedSize, pieceSize,
                [](PacketBuffer& buffer, std::size_t total) { buffer.resizeForOverwrite(total); });
}

} // namespace ferun::core
