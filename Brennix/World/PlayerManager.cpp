#include "Brennix/World/PlayerManager.h"

#include "Brennix/World/City/ComputerPlayers.h"
#include "Brennix/World/Message/Events.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Message/WorldMessage.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Logger.h"

#include <algorithm>
#include <optional>

namespace brennix::world {

namespace {

std::string describe(const Player& player)
{
    const Faction* faction = player.findFaction();
    return std::to_string(player.getID()) + " \"" + player.getName() + "\"" + (player.isComputer() ? " AI" : " human") +
           " playing as " + (faction != nullptr ? faction->getName() : std::string());
}

std::uint32_t groupOf(const Player& player) { return static_cast<std::uint32_t>(player.getTurnGroup()); }

} // namespace

void PlayerManager::endTurn()
{
    parameter::WorldParameters& parameters = world.getWorldParameters();
    const auto current = static_cast<std::uint32_t>(currentTurnGroup);
    ferun::core::logger.log("Turn " + std::to_string(parameters.getTurn()) + "." + std::to_string(current) + " ended.");
    world.getListeners().send(TurnEndedMessage(world));
    // The next group's computer players start again from their first pass.
    world.getComputerPlayers().resetPass();

    std::optional<std::uint32_t> next;
    forEach([&](Player& player) {
        const std::uint32_t group = groupOf(player);
        if (group == current) {
            player.endTurn();
        } else if (group > current && (!next || group < *next)) {
            next = group;
        }
    });
    if (next) {
        currentTurnGroup = static_cast<std::int32_t>(*next);
    } else {
        currentTurnGroup = 0;
        parameters.setTurn(parameters.getTurn() + 1);
        turnProcessing = true;
        world.getListeners().send(WorldParametersUpdatedMessage(world));
    }
    const auto group = static_cast<std::uint32_t>(currentTurnGroup);
    if (group == 0) {
        world.getEvents().processTurn();
    }
    forEach([&](Player& player) {
        if (groupOf(player) == group) {
            processPlayer(player);
        }
    });
    if ((group & 1u) != 0) {
        world.stopTurnTimer();
    } else {
        world.resetTurnTimer();
    }

    if (!parameters.isHotseat()) {
        world.startTurn();
        return;
    }
    // A hotseat game hands the machine over to the group's human, who starts the turn once
    // seated; a computer group simply runs.
    Player* human = nullptr;
    forEach([&](Player& player) {
        if (human == nullptr && player.isHuman() && groupOf(player) == group) {
            human = &player;
        }
    });
    if (human == nullptr) {
        return;
    }
    if (human->isControlledPlayer() || human->isLost()) {
        world.startTurn();
    } else {
        world.getListeners().send(ShowHotseatMenuMessage(world, *human));
    }
}

void PlayerManager::processPlayer(Player& player)
{
    if (player.isComputer() || !player.isLost()) {
        player.setTurnEnded(false);
        player.setUpdated();
    } else if (player.isHost()) {
        // A lost human never holds up a group while another human plays on; once all have
        // lost, the host's player ends the turns that let the computer players go on.
        bool humanLeft = false;
        forEach([&humanLeft](const Player& other) { humanLeft = humanLeft || (other.isHuman() && !other.isLost()); });
        if (!humanLeft) {
            player.setTurnEnded(false);
            player.setUpdated();
        }
    }
    if (!turnProcessing) {
        return;
    }
    if (world.getWorldParameters().getTurn() <= 1) {
        world.processManagerTurnSteps(player);
        return;
    }
    ferun::core::logger.log("Processing player " + describe(player) + " ...");
    world.getListeners().send(WorldProcessingStartedMessage(player));
    player.processTurn();
    world.processManagerTurnSteps(player);
    player.setResourcesChanged(true);
    player.invalidateAllPlayersVisibility();
    player.setUpdated();
    world.getListeners().send(WorldProcessingCompleteMessage(player));
    ferun::core::logger.log("Processed player " + describe(player) + ".");
}

bool PlayerManager::isTurnGroupDone() const
{
    bool done = true;
    const auto current = static_cast<std::uint32_t>(currentTurnGroup);
    forEach([&](const Player& player) { done = done && (groupOf(player) != current || player.isTurnEnded()); });
    return done;
}

void PlayerManager::setCurrentGroupTurnEnded(bool value)
{
    const auto current = static_cast<std::uint32_t>(currentTurnGroup);
    forEach([&](Player& player) {
        if (groupOf(player) == current) {
            player.setTurnEnded(value);
        }
    });
}

bool PlayerManager::areHumanPlayersReady() const
{
    bool ready = true;
    forEach([&ready](const Player& player) { ready = ready && (!player.isHuman() || player.isTurnEnded()); });
    return ready;
}

std::uint64_t PlayerManager::getHumanPlayerCount() const
{
    std::uint64_t count = 0;
    forEach([&count](const Player& player) { count += player.isHuman() ? 1 : 0; });
    return count;
}

std::uint64_t PlayerManager::getMaxHumanCityCount() const
{
    std::uint64_t most = 0;
    forEach([&most](const Player& player) {
        if (player.isHuman()) {
            most = std::max<std::uint64_t>(most, player.getCities().size());
        }
    });
    return most;
}

std::uint64_t PlayerManager::getMaxHumanUnitCount() const
{
    std::uint64_t most = 0;
    forEach([&most](const Player& player) {
        if (player.isHuman()) {
            most = std::max<std::uint64_t>(most, player.getUnits().size());
        }
    });
    return most;
}

bool PlayerManager::hasWinner() const
{
    bool won = false;
    forEach([&won](const Player& player) { won = won || player.isWon(); });
    return won;
}

bool PlayerManager::haveAllHumansLost() const
{
    bool lost = true;
    forEach([&lost](const Player& player) { lost = lost && (!player.isHuman() || player.isLost()); });
    return lost;
}

Player* PlayerManager::findByFaction(const Faction& faction) const
{
    Player* found = nullptr;
    forEach([&](Player& player) {
        if (found == nullptr && player.findFaction() == &faction) {
            found = &player;
        }
    });
    return found;
}

Player& PlayerManager::getNeutral() const
{
    const Faction* neutral = world.getFactionManager().find("Neutral");
    Player* found = neutral != nullptr ? findByFaction(*neutral) : nullptr;
    if (found == nullptr) {
        FERUN_THROW("No neutral player.");
    }
    return *found;
}

std::vector<FactionManager::Color> PlayerManager::getAvailableColors(const Player* ignored, std::uint32_t maximum) const
{
    std::vector<FactionManager::Color> available;
    for (const FactionManager::Color& color : world.getFactionManager().getColors()) {
        if (available.size() >= maximum) {
            break;
        }
        bool taken = false;
        forEach([&](const Player& player) { taken = taken || (&player != ignored && player.getColorName() == color.name); });
        if (!taken) {
            available.push_back(color);
        }
    }
    return available;
}

FactionManager::Color PlayerManager::getAvailableColor(const Player& player) const
{
    const std::vector<FactionManager::Color> colors = getAvailableColors(&player, 1);
    FERUN_ASSERT(!colors.empty());
    return colors.front();
}

} // namespace brennix::world
