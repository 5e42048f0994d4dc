// How the computer players weigh the player abilities and deployments: the targets each action
// offers the order agent and their scores, read from the player's strategy. Every score runs on
// the order agent's workers and only reads the world.

#include "Brennix/Constants.h"
#include "Brennix/World/AI/OrderAgent.h"
#include "Brennix/World/AI/PlayerStrategy.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Action/Player/DeployCity.h"
#include "Brennix/World/Action/Player/DeployUnit.h"
#include "Brennix/World/Action/Player/GenericPlayerAbility.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Exception.h"

namespace brennix::world::action {

namespace {

// The strategy's weights by number.
constexpr std::size_t citiesWeight = 5;
constexpr std::size_t influenceWeight = 16;

} // namespace

void GenericPlayerAbility::addOrders(ai::OrderAgent& agent)
{
    const CandidateRule rule = getCandidateRule();
    if (rule == CandidateRule::None) {
        return;
    }
    const Player& player = getPlayer();
    if (rule == CandidateRule::OwnUnits) {
        for (Unit* unit : player.getUnits()) {
            Tile* tile = unit != nullptr ? unit->findTile() : nullptr;
            if (tile != nullptr && isValid(tile)) {
                agent.addOrder(this, tile);
            }
        }
        return;
    }
    // Until the tile records tell where attacks are ruled out, every visible tile is one to weigh.
    getWorld().getTileManager().forEach([&](Tile& tile) {
        const bool seen = rule == CandidateRule::Explored ? player.hasExplored(tile) : player.isVisible(tile);
        if (seen && isValid(&tile)) {
            agent.addOrder(this, &tile);
        }
    });
}

bool GenericPlayerAbility::holdsInfluenceBack() const
{
    return getPlayer().getStrategy().getWeight(influenceWeight) > 0.0;
}

double GenericPlayerAbility::getSupportedStrikeScore(const Tile& targetTile) const
{
    if (holdsInfluenceBack()) {
        return 0.0;
    }
    const ai::TileData* record = getPlayer().getStrategy().findTileData(targetTile);
    return record != nullptr && record->ownStrengthNearby != 0.0 ? 1.0 : 0.0;
}

double LumveyRedoubt::scoreSite(const Tile& targetTile) const
{
    Player& player = getPlayer();
    if (player.getStrategy().getWeight(citiesWeight) <= 0.0) {
        return 0.0;
    }
    return DeployCity::scoreSite(DeployCity::getCitySiteScore(targetTile, player), targetTile, player);
}

double ActivateLumveyGate::getScore(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    Player& player = getPlayer();
    if (player.getStrategy().getWeight(citiesWeight) <= 0.0) {
        return 0.0;
    }
    const Action* action = player.getActions().find("Oravi/LumveyRedoubt");
    if (action == nullptr) {
        action = player.getActions().find("Ghollari/RaiderFortress");
    }
    FERUN_ASSERT(action);
    if (!action->isUnlocked() || !action->isUsable()) {
        return 0.0;
    }
    return DeployCity::scoreSite(DeployCity::getCitySiteScore(*targetTile, player), *targetTile, player);
}

double InstallSupportSystem::getScore(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    const Unit* unit = targetTile->getUnit();
    if (unit == nullptr || unit->findPlayer() != &getPlayer()) {
        return 0.0;
    }
    return getStrengthScore(*unit) * (1.0 - getPlayer().getStrategy().getWeight(influenceWeight));
}

void DeployCity::addOrders(ai::OrderAgent& agent)
{
    for (const Tile* site : getPlayer().getStrategy().getCitySites()) {
        if (isValid(site)) {
            agent.addOrder(this, site);
        }
    }
}

double DeployCity::getCitySiteScore(const Tile& tile, Player& player)
{
    if (player.isComputer()) {
        return player.getStrategy().getTileData(tile).citySiteScore;
    }
    return tile.getCitySiteScore(player);
}

void DeployUnit::addOrders(ai::OrderAgent& agent)
{
    const Player& player = getPlayer();
    if (!getUnitType().hasTrait(brennix::trait::harvestResourceFeatures) || player.getCities().empty()) {
        return;
    }
    for (Tile* tile : player.getStrategy().getDeployTiles()) {
        if (isValid(tile)) {
            agent.addOrder(this, tile);
        }
    }
}

} // namespace brennix::world::action
