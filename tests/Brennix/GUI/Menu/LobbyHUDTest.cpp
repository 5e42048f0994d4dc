#include "Brennix/GUI/Menu/LobbyHUD.h"

#include "Brennix/GUI/Menu/MultiplayerHUD.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using brennix::gui::menu::LobbyHUD;
using brennix::gui::menu::MultiplayerHUD;

// Names from the configuration file or a mod may hold the list's own characters: written and
// read back, every field is what it was.
TEST(LobbyPlayerList, FieldsWithTheListsOwnCharactersReadBackAsWritten)
{
    const std::vector<std::vector<std::string>> groups{
        {"Porvin Blue", "2", "Alpha", "0"},
        {"Red, dark", "1", "The \"Beta\"", "3"},
        {"Back\\slash", "0", "Trailing\\", "1"},
        {"n\\n", "2", "\"", "0"},
        {"", "2", "Random", "0"},
    };
    const std::string list = LobbyHUD::writePlayerList(groups);
    std::vector<std::string> fields;
    ASSERT_TRUE(LobbyHUD::readPlayerList(list, fields)) << list;
    std::vector<std::string> expected;
    for (const auto& group : groups) {
        expected.insert(expected.end(), group.begin(), group.end());
    }
    EXPECT_EQ(fields, expected);
    EXPECT_EQ(LobbyHUD::writePlayerList({{"Porvin Blue", "2", "Alpha", "0"}, {"Tundle Green", "1", "Random", "0"}}),
              "Porvin Blue,2,Alpha,0,Tundle Green,1,Random,0");
}

TEST(LobbyPlayerList, TextsThatDoNotReadAreRefused)
{
    std::vector<std::string> fields;
    for (const char* text : {"Porvin Blue,2,Alpha\\", "Porvin\\x Blue,2,Alpha,0"}) {
        EXPECT_FALSE(LobbyHUD::readPlayerList(text, fields)) << text;
        EXPECT_TRUE(fields.empty()) << text;
    }
    ASSERT_TRUE(LobbyHUD::readPlayerList("\"Quoted, with comma\",2,Alpha,0", fields));
    EXPECT_EQ(fields, (std::vector<std::string>{"Quoted, with comma", "2", "Alpha", "0"}));
}

// The code the lobby hands out is the one the multiplayer screen reads: a friend who pastes it
// joins this address, port and relay id.
TEST(LobbyInviteCode, TheMultiplayerScreenReadsBackWhatTheLobbyGives)
{
    struct Case {
        const char* address;
        std::uint16_t port;
        std::int32_t relay;
    };
    for (const Case& test : {Case{"203.0.113.7", 6121, 42}, Case{"198.51.100.250", 65535, -1}, Case{"host.example", 1, 0}}) {
        SCOPED_TRACE(test.address);
        const MultiplayerHUD::InviteCode code =
            MultiplayerHUD::parseInviteCode(LobbyHUD::makeInviteCode(test.address, test.port, test.relay));
        ASSERT_TRUE(code.valid);
        EXPECT_EQ(code.address, test.address);
        EXPECT_EQ(code.port, test.port);
        EXPECT_EQ(code.connectionIDOnRelay, test.relay);
    }
}
