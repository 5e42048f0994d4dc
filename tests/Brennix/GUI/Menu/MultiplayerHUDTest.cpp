#include "Brennix/GUI/Menu/MultiplayerHUD.h"
#include "Ferun/Core/Crypto/Base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using brennix::gui::menu::MultiplayerHUD;

// A code is the Base64 of address, port and relay id; anything else on the clipboard is no code,
// and a port beyond 16 bits is refused, never cut to its low bits.
TEST(MultiplayerInviteCode, OnlyAnAddressAPortAndARelayIDMakeACode)
{
    struct Case {
        std::string decoded;
        bool valid;
        std::string address;
        std::uint16_t port;
        std::int32_t relay;
    };
    const std::vector<Case> cases = {
        {"10.0.0.5:6120:3", true, "10.0.0.5", 6120, 3},
        {"host.example:65535:-1", true, "host.example", 65535, -1},
        {"10.0.0.5:6120:2147483647", true, "10.0.0.5", 6120, 2147483647},
        {"10.0.0.5:6120", false, "", 0, -1},
        {"10.0.0.5:70000:3", false, "", 0, -1},
        {"10.0.0.5:71656:3", false, "", 0, -1},
        {"10.0.0.5:0:3", false, "", 0, -1},
        {"10.0.0.5:6120:x", false, "", 0, -1},
        {"10.0.0.5:6120:2147483648", false, "", 0, -1},
        {"10.0.0.5:6120:", false, "", 0, -1},
        {":6120:3", false, "", 0, -1},
        {"10.0.0.5:6120:3:9", false, "", 0, -1},
        {"::1:6120:3", false, "", 0, -1},
        {"10.0.0.5: 6120:3", false, "", 0, -1},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.decoded);
        const MultiplayerHUD::InviteCode code = MultiplayerHUD::parseInviteCode(ferun::crypto::encodeBase64(entry.decoded));
        EXPECT_EQ(code.valid, entry.valid);
        if (entry.valid) {
            EXPECT_EQ(code.address, entry.address);
            EXPECT_EQ(code.port, entry.port);
            EXPECT_EQ(code.connectionIDOnRelay, entry.relay);
        }
    }
    // White space around a pasted code is dropped; what is not Base64 is no code.
    const std::string code = ferun::crypto::encodeBase64("10.0.0.5:6120:3");
    EXPECT_TRUE(MultiplayerHUD::parseInviteCode(" \t" + code + "\n").valid);
    for (const std::string& text : {std::string(), std::string("not a code!"), std::string(4096, 'A')}) {
        EXPECT_FALSE(MultiplayerHUD::parseInviteCode(text).valid) << text.size();
    }
}

// The list shows the games by name in byte order (upper case first), private games never.
TEST(MultiplayerServerList, GamesAreSortedByNameAndPrivateOnesLeftOut)
{
    std::vector<ferun::network::ServerInfoMessage> servers(5);
    const std::vector<std::pair<std::string, std::int32_t>> games = {
        {"beta", 2}, {"Secret", 1}, {"alpha", 2}, {"Beta", 0}, {"alphabet", 2}};
    for (std::size_t index = 0; index < games.size(); ++index) {
        servers[index].name = games[index].first;
        servers[index].visibility = games[index].second;
    }
    std::vector<std::string> names;
    for (const ferun::network::ServerInfoMessage* server : MultiplayerHUD::getListedServers(servers)) {
        names.push_back(server->name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Beta", "alpha", "alphabet", "beta"}));
}
