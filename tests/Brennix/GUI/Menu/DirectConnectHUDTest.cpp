#include "Brennix/GUI/Menu/DirectConnectHUD.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using brennix::gui::menu::DirectConnectHUD;

// A typed port is a whole decimal number from 1 to 65535; every other text is refused whole, and
// none is cut to its low 16 bits (65536 + 80 would otherwise join port 80).
TEST(DirectConnectPort, OnlyWholeNumbersFromOneTo65535AreJoined)
{
    struct Case {
        std::string text;
        std::optional<std::uint16_t> port;
    };
    const std::vector<Case> cases = {
        {"1", 1},
        {"6120", 6120},
        {"65535", 65535},
        {"00080", 80},
        {"", std::nullopt},
        {"0", std::nullopt},
        {"65536", std::nullopt},
        {"65616", std::nullopt},
        {"4294967376", std::nullopt},
        {"000080", std::nullopt},
        {"-1", std::nullopt},
        {"+80", std::nullopt},
        {" 80", std::nullopt},
        {"80 ", std::nullopt},
        {"0x50", std::nullopt},
        {"8o", std::nullopt},
        {std::string("80\0", 3), std::nullopt},
    };
    for (const Case& entry : cases) {
        EXPECT_EQ(DirectConnectHUD::parsePort(entry.text), entry.port) << '"' << entry.text << '"';
    }
}
