#pragma once

#include "Ferun/Core/Packet.h"
#include "Ferun/Core/PacketFields.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace ferun::core {

// Appends many records to a packet in a row, as a world layer or an entity list is written:
// the write position stays in this object (a register in a loop), each record checks the room
// left once, and the packet's size is set once, when the writer finishes. The bytes are exactly
// those of encoding the values one by one.
//
// The packet's buffer grows ahead of the records in steps, so until finish() (or the
// destructor) the packet holds unwritten bytes at its end: nothing else may touch the packet
// while a writer is open on it.
class PacketWriter {
public:
    explicit PacketWriter(Packet& packet)
        : data(packet.data), cursor(data.data() + data.size()), end(cursor)
    {
    }
    PacketWriter(const PacketWriter&) = delete;
    PacketWriter& operator=(const PacketWriter&) = delete;
    ~PacketWriter() { finish(); }

    // Appends fixed-width values and strings (std::string or a literal) in the packet's encodings.
    template <typename... Values>
    PacketWriter& record(const Values&... values)
    {
        static_assert(sizeof...(Values) > 0, "a record holds at least one value");
        const std::size_t size = (packetField::sizeOf(values) + ...);
        if (static_cast<std::size_t>(end - cursor) < size) [[unlikely]] {
            std::tie(cursor, end) = grow(data, cursor, size);
        }
        // A local copy: stores through char pointers could alias the member, which would then
        // be reloaded after every value.
        char* position = cursor;
        (packetField::write(position, values), ...);
        cursor = position;
        return *this;
    }

    // Sets the packet's size to what was written; the writer may go on afterwards.
    void finish()
    {
        data.resize(static_cast<std::size_t>(cursor - data.data()));
        end = cursor;
    }

private:
    // Makes room for at least size more bytes after the cursor; the new cursor and end. Neither
    // this nor anything else out of line sees the writer itself, so that a writer in a loop
    // keeps its position in registers.
    static std::pair<char*, char*> grow(std::vector<char>& data, char* cursor, std::size_t size);

    std::vector<char>& data;
    char* cursor;
    char* end;
};

} // namespace ferun::core
