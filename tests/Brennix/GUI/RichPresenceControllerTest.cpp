#include "Brennix/GUI/Menu/LobbyHUD.h"
#include "Brennix/GUI/Menu/MenuScreen.h"
#include "Brennix/GUI/RichPresenceController.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Message/WorldMessage.h"
#include "Ferun/Distribution/Steam/Matchmaking.h"
#include "Ferun/GUI/ComponentMessage.h"

#include "Brennix/GUI/Support/HUDPanels.h"
#include "Brennix/GUI/Support/ScriptedPlatform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace bw = brennix::world;
using brennix::gui::RichPresenceController;
using brennix::test::HUDPanels;
using brennix::test::ScriptedPlatform;
using Lines = std::vector<std::string>;

} // namespace

// Over the shared game's world and screens, with a platform of the test's own: the presence
// each step sends, in order.
TEST_F(HUDPanels, TheRichPresenceFollowsTheMenusTheLobbyAndTheGame)
{
    ScriptedPlatform platform;
    brennix::gui::menu::MenuScreen& menu = *gui().getMenuScreen();
    ferun::gui::Component& lobby = *menu.getLobbyHUD();
    RichPresenceController presence(world(), platform.distribution, &menu, &lobby);
    const std::string human = std::to_string(world().getPlayerManager().getHumanPlayerCount());
    EXPECT_EQ(platform.take("")[0], "clearRichPresence");
    EXPECT_EQ(platform.sdk->getRichPresence().at("steam_display"), "#InMenus");

    // The lobby's shown and hidden messages: a state change clears the group it held.
    platform.sdk->setRichPresence("steam_player_group", std::string("77"));
    platform.sdk->clearCalls();
    lobby.getListeners().send(ferun::gui::ComponentShownMessage(lobby));
    EXPECT_EQ(platform.take(""), (Lines{"clearRichPresence", "setRichPresence steam_display=#InGameLobby",
                                        "setRichPresence steam_player_group_size=" + human}));
    EXPECT_EQ(platform.sdk->getRichPresence().count("steam_player_group"), 0u);
    // Hidden, then shown again: the HUD hands the map's controllers back on its shown message,
    // and the suite's later tests point at the map.
    hud().getListeners().send(ferun::gui::ComponentHiddenMessage(hud()));
    hud().getListeners().send(ferun::gui::ComponentShownMessage(hud()));
    EXPECT_EQ(platform.take(""), Lines{});
    lobby.getListeners().send(ferun::gui::ComponentHiddenMessage(lobby));
    EXPECT_EQ(platform.take(""), (Lines{"clearRichPresence", "setRichPresence steam_display=#InMenus"}));

    // A game: faction, name and turn; a player's change updates the group's size alone, a new
    // round of turns the turn alone.
    presence.onMessage(bw::WorldCreatedMessage(world()));
    const std::string turn = std::to_string(world().getWorldParameters().getTurn());
    EXPECT_EQ(platform.take(""),
              (Lines{"clearRichPresence", "setRichPresence steam_display=#InGame",
                     "setRichPresence factionName=" + player().getFaction().ferun::core::XMLResource::getName(),
                     "setRichPresence playerName=" + player().getName(), "setRichPresence turn=" + turn}));
    world().getPlayerManager().getListeners().send(bw::PlayerUpdatedMessage(player(), world()));
    EXPECT_EQ(platform.take(""), (Lines{"setRichPresence steam_player_group_size=" + human}));
    world().getListeners().send(bw::WorldParametersUpdatedMessage(world()));
    EXPECT_EQ(platform.take(""), (Lines{"setRichPresence turn=" + turn}));

    // The platform's lobby: a friend's that this player joins is the group, leaving it empties it.
    ferun::distribution::steam::ScriptedSDK host(platform.service);
    ASSERT_TRUE(host.init());
    const ferun::distribution::steam::SteamID lobbyID =
        platform.service->createLobby(host, host.getUserID(), ferun::distribution::steam::LobbyType::Public, 4);
    ferun::distribution::steam::Matchmaking& matchmaking = *platform.distribution.getSteam().getMatchmaking();
    matchmaking.joinLobby(lobbyID);
    platform.distribution.update();
    ASSERT_EQ(matchmaking.getLobbyID(), lobbyID);
    EXPECT_EQ(platform.take("setRichPresence "), (Lines{"steam_player_group=" + std::to_string(matchmaking.getLobbyID())}));
    matchmaking.leaveLobby();
    platform.distribution.update();
    EXPECT_EQ(platform.take("setRichPresence "), (Lines{"steam_player_group="}));

    // The game's own platform never started: nothing reaches it and nothing fails.
    RichPresenceController offline(world(), *application().getDistribution(), &menu, &lobby);
    offline.setInGame();
}
