#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

namespace ferun::network::tcp {

// Cuts the byte stream of one connection into frames: a 32-bit little-endian length, then that
// many bytes of packet. Bytes are fed as they arrive, in any pieces.
//
// The length is the peer's claim. One above the limit is refused before anything is allocated,
// and a frame's buffer grows only with the bytes that have arrived (to at most about twice them
// plus one chunk), so a peer that announces a large frame and sends little costs little.
class FrameReader {
public:
    enum class Status {
        // Every byte was used; more may follow.
        reading,
        // The frame handler asked to stop; the bytes after that frame were dropped.
        stopped,
        // The announced length is above the limit (getLength tells it).
        tooLong,
        // The frame's buffer could not be grown.
        outOfMemory,
    };

    // How much a connection reads from its socket at a time.
    static constexpr std::size_t chunkSize = 64 * 1024;

    explicit FrameReader(std::uint32_t lengthLimit) : limit(lengthLimit) {}

    void setLengthLimit(std::uint32_t lengthLimit) { limit = lengthLimit; }
    std::uint32_t getLengthLimit() const { return limit; }
    // The length of the frame being read, or of the one refused.
    std::uint32_t getLength() const { return length; }
    // The text of the last allocation failure.
    const char* getFailure() const { return failure; }

    // Forgets any half-read frame (the socket was closed).
    void reset()
    {
        lengthFill = 0;
        length = 0;
        filled = 0;
        inBody = false;
        body = std::vector<char>();
    }

    // Feeds size bytes. onFrame(std::vector<char>&&) receives the bytes of every whole frame
    // (frames of length 0 carry nothing and are skipped) and returns false to stop reading.
    template <typename F>
    Status consume(const char* data, std::size_t size, F&& onFrame)
    {
        while (size > 0) {
            if (!inBody) {
                const std::size_t take = std::min<std::size_t>(4 - lengthFill, size);
                std::memcpy(lengthBytes + lengthFill, data, take);
                lengthFill = static_cast<std::uint8_t>(lengthFill + take);
                data += take;
                size -= take;
                if (lengthFill < 4) {
                    break;
                }
                lengthFill = 0;
                std::memcpy(&length, lengthBytes, 4);
                if (length > limit) {
                    return Status::tooLong;
                }
                if (length == 0) {
                    continue;
                }
                inBody = true;
                filled = 0;
                continue;
            }
            const std::size_t take = std::min<std::size_t>(length - filled, size);
            if (!grow(filled + take)) {
                return Status::outOfMemory;
            }
            std::memcpy(body.data() + filled, data, take);
            filled += take;
            data += take;
            size -= take;
            if (filled == length && !finishFrame(onFrame)) {
                return Status::stopped;
            }
        }
        return Status::reading;
    }

    // A large body is read straight into its buffer rather than through the chunk.
    bool wantsDirectRead() const { return inBody && length - filled >= chunkSize; }

    // Where the next direct read goes; nullptr when the buffer cannot grow.
    std::pair<char*, std::size_t> prepareDirectRead()
    {
        const std::size_t target =
            std::min<std::size_t>(length, filled + std::max<std::size_t>(filled, chunkSize));
        if (!grow(target)) {
            return {nullptr, 0};
        }
        return {body.data() + filled, target - filled};
    }

    // count bytes arrived at the place prepareDirectRead gave.
    template <typename F>
    Status commitDirectRead(std::size_t count, F&& onFrame)
    {
        filled += count;
        if (filled == length && !finishFrame(onFrame)) {
            return Status::stopped;
        }
        return Status::reading;
    }

private:
    // Makes room for at least target bytes; the vector's own growth keeps the copies linear.
    bool grow(std::size_t target)
    {
        if (body.size() >= target) {
            return true;
        }
        try {
            body.resize(target);
        } catch (const std::bad_alloc&) {
            failure = "std::bad_alloc";
            return false;
        } catch (const std::length_error&) {
            failure = "std::length_error";
            return false;
        }
        return true;
    }

    template <typename F>
    bool finishFrame(F& onFrame)
    {
        body.resize(length);
        inBody = false;
        filled = 0;
        std::vector<char> frame = std::move(body);
        body = std::vector<char>();
        return onFrame(std::move(frame));
    }

    std::vector<char> body;
    std::size_t filled = 0;
    std::uint32_t limit;
    std::uint32_t length = 0;
    const char* failure = "";
    char lengthBytes[4] = {};
    std::uint8_t lengthFill = 0;
    bool inBody = false;
};

} // namespace ferun::network::tcp
