#include "Brennix/GUI/RichPresenceController.h"

#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/World.h"
#include "Ferun/Distribution/Distribution.h"
#include "Ferun/Distribution/Steam/Matchmaking.h"
#include "Ferun/Distribution/Steam/Steam.h"
#include "Ferun/GUI/Component.h"
#include "Ferun/GUI/ComponentMessage.h"

#include <string>

namespace brennix::gui {

RichPresenceController::RichPresenceController(brennix::world::World& world,
                                               ferun::distribution::Distribution& distribution,
                                               ferun::gui::Component* menuScreen, ferun::gui::Component* lobbyHUD)
    : world(world), distribution(distribution), menuScreen(menuScreen), lobbyHUD(lobbyHUD)
{
    if (ferun::distribution::steam::Matchmaking* matchmaking = distribution.getSteam().getMatchmaking()) {
        matchmaking->getListeners().add(*this);
    }
    for (ferun::gui::Component* component : {menuScreen, lobbyHUD}) {
        if (component != nullptr) {
            component->getListeners().add(static_cast<ferun::gui::ComponentListener&>(*this));
        }
    }
    world.getPlayerManager().getListeners().add(*this);
    world.getListeners().add(*this);
    setInMenus();
}

RichPresenceController::~RichPresenceController() = default;

void RichPresenceController::onMessage(const ferun::gui::ComponentShownMessage& message)
{
    if (&message.component == menuScreen) {
        setInMenus();
    } else if (&message.component == lobbyHUD) {
        setInLobby();
    }
}

void RichPresenceController::onMessage(const ferun::gui::ComponentHiddenMessage& message)
{
    if (&message.component == lobbyHUD) {
        setInMenus();
    }
}

void RichPresenceController::onMessage(const ferun::distribution::steam::MatchmakingLobbyLeftMessage&)
{
    distribution.setRichPresence("steam_player_group", std::string());
}

void RichPresenceController::onMessage(const ferun::distribution::steam::MatchmakingLobbyJoinedMessage&)
{
    const ferun::distribution::steam::Matchmaking* matchmaking = distribution.getSteam().getMatchmaking();
    const unsigned long long lobbyID = matchmaking != nullptr ? matchmaking->getLobbyID() : 0;
    distribution.setRichPresence("steam_player_group", std::to_string(lobbyID));
}

void RichPresenceController::onMessage(const brennix::world::PlayerAddedMessage&)
{
    if (isMainThread()) {
        setGroupSize();
    }
}

void RichPresenceController::onMessage(const brennix::world::PlayerRemovedMessage&)
{
    if (isMainThread()) {
        setGroupSize();
    }
}

void RichPresenceController::onMessage(const brennix::world::PlayerUpdatedMessage&)
{
    if (isMainThread()) {
        setGroupSize();
    }
}

void RichPresenceController::onMessage(const brennix::world::WorldParametersUpdatedMessage&)
{
    if (isMainThread()) {
        setTurn();
    }
}

void RichPresenceController::onMessage(const brennix::world::WorldCreatedMessage&)
{
    if (isMainThread()) {
        setInGame();
    }
}

void RichPresenceController::setInMenus()
{
    distribution.clearRichPresence();
    distribution.setRichPresence("steam_display", std::string("#InMenus"));
}

void RichPresenceController::setInLobby()
{
    distribution.clearRichPresence();
    distribution.setRichPresence("steam_display", std::string("#InGameLobby"));
    setGroupSize();
}

void RichPresenceController::setInGame()
{
    distribution.clearRichPresence();
    distribution.setRichPresence("steam_display", std::string("#InGame"));
    if (const brennix::world::Player* player = world.findControlledPlayer()) {
        distribution.setRichPresence("factionName", player->getFaction().ferun::core::XMLResource::getName());
        distribution.setRichPresence("playerName", player->getName());
    }
    setTurn();
}

void RichPresenceController::setGroupSize()
{
    distribution.setRichPresence("steam_player_group_size",
                                 std::to_string(world.getPlayerManager().getHumanPlayerCount()));
}

void RichPresenceController::setTurn()
{
    distribution.setRichPresence("turn", std::to_string(world.getWorldParameters().getTurn()));
}

} // namespace brennix::gui
