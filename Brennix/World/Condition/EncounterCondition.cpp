#include "Brennix/World/Condition/EncounterCondition.h"

#include "Brennix/World/Type/ConditionParameters.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Entity/PlayerRelations.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Condition/TileConditions.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Condition/UnitConditions.h"
#include "Brennix/World/Condition/WeaponConditions.h"
#include "Ferun/Core/Exception.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world {

EncounterCondition::EncounterCondition(World& world) : Condition(world) {}

EncounterCondition::~EncounterCondition() = default;

namespace {

// A new group read from the node replaces the stored one only once it has read successfully.
template <typename Group>
void readGroup(World& world, std::unique_ptr<Group>& field, const ferun::core::Serializable::Node& node)
{
    auto group = std::make_unique<Group>(world);
    group->deserialize(node);
    field = std::move(group);
}

} // namespace

void EncounterCondition::deserializeNode(const Node& node)
{
    const std::string& key = getNodeName(node);
    if (key == "opponent") {
        readGroup(getWorld(), opponent, node);
    } else if (key == "opponentTile") {
        readGroup(getWorld(), opponentTile, node);
    } else if (key == "self") {
        readGroup(getWorld(), self, node);
    } else if (key == "weapon") {
        readGroup(getWorld(), weapon, node);
    } else {
        FERUN_THROW("Invalid node \"" + key + "\".");
    }
}

bool EncounterCondition::matchesEncounter(const EncounterConditionParameters& parameters,
                                          const Player* askingPlayer) const
{
    if (weapon != nullptr &&
        (parameters.weapon == nullptr ||
         !weapon->matchesWeapon(WeaponConditionParameters(parameters.weapon), askingPlayer))) {
        return false;
    }
    if (opponent != nullptr &&
        (parameters.opponent == nullptr ||
         !opponent->matchesUnit(UnitConditionParameters(*parameters.opponent), askingPlayer))) {
        return false;
    }
    if (opponentTile != nullptr &&
        (parameters.opponent == nullptr ||
         !opponentTile->matchesTile(TileConditionParameters(parameters.opponent->getTile()), askingPlayer))) {
        return false;
    }
    return self == nullptr || self->matchesUnit(UnitConditionParameters(*parameters.unit), askingPlayer);
}

bool EncounterRangeCondition::matchesEncounter(const EncounterConditionParameters& parameters, const Player*) const
{
    if (parameters.opponent == nullptr) {
        return false;
    }
    const Tile& from = parameters.unit->getTile();
    const Tile& to = parameters.opponent->getTile();
    return matchesValue(&from == &to ? 0.0 : static_cast<double>(from.getDistance(to)));
}

bool SupportingFireCondition::matchesEncounter(const EncounterConditionParameters& parameters, const Player*) const
{
    if (parameters.opponent == nullptr) {
        return false;
    }
    const Tile& own = parameters.unit->getTile();
    const Player& player = parameters.unit->getPlayer();
    for (const Tile* tile : parameters.opponent->getTile().getNeighborsInRangeCached(1)) {
        const Unit* supporter = tile->getUnit();
        if (supporter == nullptr || tile == &own) {
            continue;
        }
        if (relationsOf(supporter->getPlayer()).isAlly(&player)) {
            return true;
        }
    }
    return false;
}

} // namespace brennix::world
