#include "Brennix/JoinAddress.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace brennix {
namespace {

// The address to join comes from the command line: it reads whole or not at all.
TEST(JoinAddressTest, ReadsAHostAndAPortOrNothing)
{
    struct Case {
        std::string text;
        std::optional<JoinAddress> expected;
    };
    const std::string longest =
        std::string(63, 'a') + "." + std::string(63, 'b') + "." + std::string(63, 'c') + "." + std::string(61, 'd');
    const std::vector<Case> cases = {
        {"127.0.0.1:6120", JoinAddress{"127.0.0.1", 6120}},
        {"game.example.org:1", JoinAddress{"game.example.org", 1}},
        {"[::1]:65535", JoinAddress{"::1", 65535}},
        {"127.0.0.1", std::nullopt},
        {"127.0.0.1:", std::nullopt},
        {"127.0.0.1:0", std::nullopt},
        // Never cut to its low 16 bits.
        {"127.0.0.1:65536", std::nullopt},
        {"127.0.0.1:+80", std::nullopt},
        {"127.0.0.1:80 ", std::nullopt},
        {":6120", std::nullopt},
        {"a b:6120", std::nullopt},
        {"-host:6120", std::nullopt},
        {"host..name:6120", std::nullopt},
        {"host\n:6120", std::nullopt},
        {"::1:6120", std::nullopt},
        {"[not-an-address]:6120", std::nullopt},
        {std::string(64, 'a') + ".org:6120", std::nullopt},
        // 253 characters are the longest name.
        {longest + ":6120", JoinAddress{longest, 6120}},
        {longest + "d:6120", std::nullopt},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.text);
        const std::optional<JoinAddress> read = JoinAddress::parse(entry.text);
        ASSERT_EQ(read.has_value(), entry.expected.has_value());
        if (read) {
            EXPECT_EQ(read->host, entry.expected->host);
            EXPECT_EQ(read->port, entry.expected->port);
        }
    }
}

} // namespace
} // namespace brennix
