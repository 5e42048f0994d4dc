#pragma once

#include "Ferun/Core/Packet.h"
#include "Ferun/Core/PacketFields.h"

namespace ferun::core {

// Reads many records from a packet in a row, as a world layer or an entity list is read: the
// read position stays in this object (a register in a loop) and goes back to the packet once,
// when the reader finishes; each record checks the bytes left once for each run of fixed-width
// values and scans each string for its terminator, never past the end.
//
// Every record gives exactly what reading its values one by one gives: the same values, the
// same read position, and on a short record the same warning and an invalid packet, after
// which every record is a no-op. Nothing else may read from the packet while a reader is open
// on it.
class PacketReader {
public:
    explicit PacketReader(Packet& packet)
        : packet(packet),
          cursor(packet.data.data() + packet.decodePosition),
          end(packet.valid ? packet.data.data() + packet.data.size() : cursor)
    {
    }
    PacketReader(const PacketReader&) = delete;
    PacketReader& operator=(const PacketReader&) = delete;
    ~PacketReader() { finish(); }

    // Reads fixed-width values and strings; returns the packet's validity afterwards. The
    // caller rejects the whole record (and what it belongs to) when it is false.
    template <typename... Values>
    bool record(Values&... values)
    {
        static_assert(sizeof...(Values) > 0, "a record holds at least one value");
        // A local copy: stores through the values could alias the member.
        const char* position = cursor;
        if (packetField::read(position, end, values...)) {
            cursor = position;
            return true;
        }
        // A spent packet ends at the cursor, so every record on it lands here having written
        // nothing: its first value is fixed-width and does not fit, or a string with no room
        // for a terminator.
        if (!packet.valid) {
            return false;
        }
        // Short: read the record again value by value from its start, which stops at the same
        // value with the warning and read position of that value and spends the packet.
        finish();
        (packet.decode(values), ...);
        cursor = packet.data.data() + packet.decodePosition;
        if (!packet.valid) {
            end = cursor;
        }
        return packet.valid;
    }

    bool isValid() const { return packet.valid; }

    // Hands the read position back to the packet; the reader may go on afterwards.
    void finish() { packet.decodePosition = static_cast<std::uint64_t>(cursor - packet.data.data()); }

private:
    Packet& packet;
    const char* cursor;
    // The end of the packet's bytes; the cursor once the packet is spent, which keeps the check
    // for a spent packet out of every record.
    const char* end;
};

} // namespace ferun::core
