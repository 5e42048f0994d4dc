#include "Brennix/World/Effect/AddUnitEffect.h"

#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitListener.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/Model/XMLValue.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/LexicalCast.h"

#include <boost/property_tree/ptree.hpp>

#include <algorithm>
#include <cmath>

namespace brennix::world {

void AddUnitEffect::deserializeNode(const Node& node)
{
    const std::string& name = getNodeName(node);
    if (name == "consumedAction") {
        consumedAction = readValue<bool>(node.second);
    } else if (name == "consumedMovement") {
        consumedMovement = readValue<bool>(node.second);
    } else if (name == "levelMax") {
        levelMax = readValue<std::uint32_t>(node.second);
    } else if (name == "levelMin") {
        levelMin = readValue<std::uint32_t>(node.second);
    } else if (name == "name") {
        unitType = &unitTypeManagerOf(getWorld()).get(getNodeText(node), true);
    } else {
        TileEffect::deserializeNode(node);
    }
}

const UnitType& AddUnitEffect::getUnitType() const
{
    FERUN_ASSERT(unitType);
    return *unitType;
}

std::uint32_t AddUnitEffect::getLevel(const ModifierParameters& parameters) const
{
    // The rank of the trait or action behind the effect; the parameters' own t is not used.
    double x = 0.0;
    if (parameters.trait != nullptr) {
        x = parameters.trait->getRankFraction();
    } else if (parameters.sourceAction != nullptr) {
        const std::int32_t rankMax = parameters.sourceAction->getData().rankMax;
        x = rankMax >= 1 ? static_cast<double>(parameters.sourceAction->getRank()) / rankMax : -1.0;
    }
    if (x < 0.0) {
        return 0;
    }
    return static_cast<std::uint32_t>(std::round(levelMin * (1.0 - x) + levelMax * x));
}

void AddUnitEffect::affect(Tile& tile, const ModifierParameters& modifierParameters) const
{
    if (Unit* standing = tile.getUnit(); standing != nullptr && !standing->isDead()) {
        // A unit in the middle of disappearing no longer holds the tile; one without a current
        // action holds it like any other.
        const action::Action* disappear = standing->getActions().getDisappear();
        if (disappear == nullptr || standing->getCurrentOrder().findAction() != disappear) {
            return;
        }
    }
    // Every check before the first change: a refused effect changes nothing.
    FERUN_ASSERT(modifierParameters.getSourcePlayer());
    Player& player = *modifierParameters.getSourcePlayer();
    const UnitType& type = getUnitType();
    tile.setUnit(nullptr);
    World& world = getWorld();
    UnitManager& manager = unitManagerOf(world);
    Unit& unit = *manager.add(std::make_unique<Unit>(type, player, tile, nullptr));
    if (isWorldLive(world)) {
        manager.getListeners().send(UnitAddedMessage(unit, world));
    }
    double level = static_cast<double>(getLevel(modifierParameters));
    const auto& difficulties = worldParametersOf(world).getDifficulties().getOptions();
    if (!difficulties.empty()) {
        level += difficulties[std::min<std::size_t>(difficultyOf(player), difficulties.size() - 1)].getLevelModifier();
    }
    if (level > 0.0) {
        unit.setExperience(Unit::getExperienceForLevel(level), nullptr);
        unit.setHitpoints(unit.getHitpointsMax(), nullptr, true, true, true);
        unit.setMorale(unit.getMoraleMax(), nullptr);
    }
    if (consumedAction) {
        unit.setActionPoints(0.0);
    }
    if (consumedMovement) {
        unit.setMovement(0.0);
    }
    unit.setUpdated();
    if (action::Action* appear = unit.getActions().getAppear()) {
        unit.setOrder(Order(*appear, nullptr));
    }
    markResourcesChanged(player);
    invalidateVisibilityOfAllPlayers(player);
}

std::string AddUnitEffect::getDescription(const ModifierParameters& parameters) const
{
    const UnitType& type = getUnitType();
    return "<icon texture='GUI/Bullet'/>" + type.getLocalizedName() + " (" +
           languageOf(getWorld()).get("Attributes/Level", true) + " " + ferun::core::toString(getLevel(parameters) + 1) +
           ")";
}

} // namespace brennix::world
