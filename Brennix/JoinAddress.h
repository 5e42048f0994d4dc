#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace brennix {

// The game to join as given from outside the game (the command line's "join"):
// "<host>:<port>", the host a name of letters, digits, dots and hyphens (at most 253 characters,
// no label empty or starting or ending with a hyphen), or an IPv6 address in brackets, and the
// port a number from 1 to 65535. Anything else is no address, never a part of one.
struct JoinAddress {
    std::string host;
    std::uint16_t port = 0;

    static std::optional<JoinAddress> parse(const std::string& text);
};

} // namespace brennix
