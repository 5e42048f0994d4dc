#pragma once

#include <cstdint>

namespace ferun::network {

// The master server gives every party of its relay a signed 32-bit id. Server lists carry it in
// 16 bits, so the id "none" (-1) reaches a joining player as 65535, and ids above 65534 can
// never be learned from a list. One rule therefore decides everywhere whether a connection or a
// listed game has a relay id: 0 to 65534 are ids, every other value (-1, 65535, anything larger
// or negative) means none. Readers store "none" as -1; the wire form is unchanged.
inline constexpr std::int32_t noRelayID = -1;
inline constexpr std::int32_t maxRelayID = 65534;

constexpr bool hasRelayID(std::int32_t id) { return id >= 0 && id <= maxRelayID; }

// The id as a reader keeps it: itself, or -1 for none.
constexpr std::int32_t normalizeRelayID(std::int64_t id)
{
    return id >= 0 && id <= maxRelayID ? static_cast<std::int32_t>(id) : noRelayID;
}

} // namespace ferun::network
