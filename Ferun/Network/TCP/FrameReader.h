#pragma once

#include "Ferun/Core/PacketBuffer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

namespace ferun::network::tcp {

// Cuts the byte stream of one connection into frames: a 32-bit little-endian length, then that
// many bytes of packet. Bytes are fed as they arrive, in any pieces.
//
// The length is the peer's claim. One above the limit is refused before anything is allocated,
// and memory is taken only as bytes arrive: at most twice what has arrived plus one chunk, so a
// peer that announces a large frame and sends little costs little. A large frame collects in
// blocks of growing size and is put together once it is whole, when its length is no longer a
// claim; the blocks are the same from one frame to the next, so the allocator hands back warm
// memory instead of pages the system must fault in again.
class FrameReader {
public:
    enum class Status {
        // Every byte was used; more may follow.
        reading,
        // The frame handler asked to stop; the bytes after that frame were dropped.
        stopped,
        // The announced length is above the limit (getLength tells it).
        tooLong,
        // Memory for the frame could not be had.
        outOfMemory,
    };

    // How much a connection reads from its socket at a time.
    static constexpr std::size_t chunkSize = 64 * 1024;
    // A frame of at most this many chunks is read whole into its first part.
    static constexpr std::size_t headChunks = 4;

    // The bytes of packets already handled, kept for small frames to fill instead of new memory:
    // buffers of at most spareFrameSize bytes, maxBytes in all.
    class Spares {
    public:
        static constexpr std::size_t spareFrameSize = 512;
        static constexpr std::size_t maxBytes = std::size_t(2) << 20;

        // Takes the buffer over when it is small and there is room for it; otherwise false, and
        // the buffer is left as it was.
        bool keep(core::PacketBuffer& buffer)
        {
            const std::size_t capacity = buffer.capacity();
            if (capacity == 0 || capacity > spareFrameSize || bytes + capacity > maxBytes) {
                return false;
            }
            // Emptied when it is taken, by the thread that fills it next.
            buffers.push_back(std::move(buffer));
            bytes += capacity;
            return true;
        }

        // A spare buffer, empty; one without memory when there is none.
        core::PacketBuffer take()
        {
            if (buffers.empty()) {
                return {};
            }
            core::PacketBuffer buffer = std::move(buffers.back());
            buffers.pop_back();
            bytes -= buffer.capacity();
            buffer.clear();
            return buffer;
        }

        std::size_t getCount() const { return buffers.size(); }
        std::size_t getBytes() const { return bytes; }

    private:
        std::vector<core::PacketBuffer> buffers;
        std::size_t bytes = 0;
    };

    explicit FrameReader(std::uint32_t lengthLimit) : limit(lengthLimit) {}

    // Where small frames find their memory first; the caller guards it for as long as it feeds
    // bytes. Null: every frame takes new memory.
    void setSpares(Spares* value) { spares = value; }

    void setLengthLimit(std::uint32_t lengthLimit) { limit = lengthLimit; }
    std::uint32_t getLengthLimit() const { return limit; }
    // The length of the frame being read, or of the one refused.
    std::uint32_t getLength() const { return length; }
    // The text of the last allocation failure.
    const char* getFailure() const { return failure; }
    // Bytes of the frame being read that have arrived, and the memory held for them.
    std::size_t getArrived() const { return filled; }
    std::size_t getHeldMemory() const
    {
        std::size_t held = head.capacity();
        for (const Block& block : blocks) {
            held += block.size;
        }
        return held;
    }

    // Forgets any half-read frame (the socket was closed).
    void reset()
    {
        lengthFill = 0;
        length = 0;
        filled = 0;
        inBody = false;
        head = core::PacketBuffer();
        blocks.clear();
    }

    // Feeds size bytes. onFrame(core::PacketBuffer&&) receives the bytes of every whole frame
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
                if (spares && length <= Spares::spareFrameSize && head.capacity() == 0) {
                    // Every byte of the frame is written over the spare's old ones before the
                    // frame is handed on.
                    head = spares->take();
                }
                continue;
            }
            std::size_t take = std::min<std::size_t>(length - filled, size);
            char* target = nullptr;
            if (filled < headSize()) {
                take = std::min(take, headSize() - filled);
                if (!grow(head, filled + take)) {
                    return Status::outOfMemory;
                }
                target = head.data() + filled;
            } else {
                const auto [room, free] = blockRoom();
                if (!room) {
                    return Status::outOfMemory;
                }
                take = std::min(take, free);
                target = room;
                blocks.back().used += take;
            }
            std::memcpy(target, data, take);
            filled += take;
            data += take;
            size -= take;
            if (filled == length) {
                const Status status = finishFrame(onFrame);
                if (status != Status::reading) {
                    return status;
                }
            }
        }
        return Status::reading;
    }

    // Bytes still to come before the current frame (or its length field) is whole.
    std::size_t getBytesToFrameEnd() const { return inBody ? length - filled : 4u - lengthFill; }

    // The rest of a large frame is read straight into its blocks rather than through the chunk.
    bool wantsDirectRead() const { return inBody && filled >= headSize() && length - filled >= chunkSize; }

    // Where the next direct read goes; nullptr when memory could not be had.
    std::pair<char*, std::size_t> prepareDirectRead() { return blockRoom(); }

    // count bytes arrived at the place prepareDirectRead gave.
    template <typename F>
    Status commitDirectRead(std::size_t count, F&& onFrame)
    {
        blocks.back().used += count;
        filled += count;
        if (filled == length) {
            return finishFrame(onFrame);
        }
        return Status::reading;
    }

private:
    struct Block {
        std::unique_ptr<char[]> data;
        std::size_t size;
        std::size_t used;
    };

    // The first part of a frame grows with its bytes. A frame of a few chunks never leaves it, so
    // it is never put together from pieces; a larger one keeps one chunk there and the rest in
    // blocks, read straight into them.
    std::size_t headSize() const { return length <= headChunks * chunkSize ? length : chunkSize; }

    // Free room in the last block, starting a new one (as large as all bytes so far, at most the
    // rest of the frame) when it is full.
    std::pair<char*, std::size_t> blockRoom()
    {
        if (blocks.empty() || blocks.back().used == blocks.back().size) {
            const std::size_t size = std::min<std::size_t>(length - filled, std::max(filled, chunkSize));
            try {
                blocks.push_back({std::unique_ptr<char[]>(new char[size]), size, 0});
            } catch (const std::bad_alloc&) {
                failure = "std::bad_alloc";
                return {nullptr, 0};
            }
        }
        Block& block = blocks.back();
        return {block.data.get() + block.used, block.size - block.used};
    }

    // Room for the bytes about to be copied in, so the new bytes are not filled first. The head
    // doubles as bytes arrive, at most to twice what has arrived and never beyond its size: the
    // last bytes of a frame just above a read's size then find their room already there.
    bool grow(core::PacketBuffer& buffer, std::size_t target)
    {
        if (buffer.size() >= target) {
            return true;
        }
        try {
            if (buffer.capacity() < target) {
                buffer.reserve(std::min(headSize(), 2 * std::max(target, buffer.capacity())));
            }
            buffer.resizeForOverwrite(target);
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
    Status finishFrame(F& onFrame)
    {
        core::PacketBuffer frame;
        if (blocks.empty()) {
            frame = std::move(head);
        } else {
            // Every byte is here: the length is a fact now, and the frame takes exactly that.
            try {
                frame.reserve(length);
            } catch (const std::bad_alloc&) {
                failure = "std::bad_alloc";
                return Status::outOfMemory;
            }
            frame.insert(frame.end(), head.begin(), head.end());
            for (const Block& block : blocks) {
                frame.insert(frame.end(), block.data.get(), block.data.get() + block.used);
            }
            blocks.clear();
        }
        head = core::PacketBuffer();
        inBody = false;
        filled = 0;
        return onFrame(std::move(frame)) ? Status::reading : Status::stopped;
    }

    core::PacketBuffer head;
    std::vector<Block> blocks;
    std::size_t filled = 0;
    std::uint32_t limit;
    std::uint32_t length = 0;
    const char* failure = "";
    Spares* spares = nullptr;
    char lengthBytes[4] = {};
    std::uint8_t lengthFill = 0;
    bool inBody = false;
};

} // namespace ferun::network::tcp
