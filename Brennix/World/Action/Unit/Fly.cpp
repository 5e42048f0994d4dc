#include "Brennix/World/Action/Unit/Fly.h"

#include "Brennix/World/Type/Area.h"
#include "Brennix/World/Type/Areas.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Map/Path.h"
#include "Brennix/World/Map/PathParameters.h"
#include "Brennix/World/Map/Pathfinder.h"
#include "Brennix/World/Type/Unit/Target.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Ferun/Core/Exception.h"

namespace brennix::world::action {

Fly::Fly(World& world) : Move(world)
{
    data->selectableTarget = true;
    data->visible = true;
}

void Fly::registerWith(Actions&) {}

void Fly::applyAreas(const std::vector<std::unique_ptr<Target>>& targets, Tile& tile)
{
    Unit& unit = getUnit();
    Player* player = unit.findPlayer();
    FERUN_ASSERT(player);
    ModifierParameters parameters;
    parameters.t = getRankFraction();
    parameters.sourceAction = this;
    parameters.sourcePlayer = player;
    parameters.sourceUnit = &unit;
    for (const std::unique_ptr<Target>& target : targets) {
        const Areas* areas = target->getAreas();
        if (areas == nullptr) {
            continue;
        }
        for (const std::unique_ptr<Area>& area : areas->getAreas()) {
            area->modify(tile, parameters, this);
        }
    }
}

void Fly::begin()
{
    applyAreas(getBeginTargets(), getUnit().getTile());
    Move::begin();
    applyAreas(getEndTargets(), getUnit().getTile());
    setUpdated();
    getUnit().setUpdated();
}

bool Fly::isValid(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    Unit& unit = getUnit();
    if (targetTile == &unit.getTile()) {
        return false;
    }
    PathParameters parameters(&unit.getTile(), const_cast<Tile*>(targetTile), &unit);
    parameters.action = this;
    parameters.maxTurns = 8;
    parameters.maxSteps = PathParameters::noLimit;
    const Path& path = pathfinderOf(getWorld()).findPath(parameters);
    return path.nodes.size() > 1 && path.nodes.back()->tile == targetTile && path.nodes.back()->turns == 0;
}

} // namespace brennix::world::action
