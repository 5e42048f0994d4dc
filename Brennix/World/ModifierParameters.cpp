#include "Brennix/World/ModifierParameters.h"

#include "Brennix/World/Feature.h"
#include "Brennix/World/Tile.h"
#include "Brennix/World/Trait.h"
#include "Brennix/World/Unit.h"

namespace brennix::world {

ModifierParameters::ModifierParameters(Player& player) : sourcePlayer(&player), ownPlayerParameters(&player)
{
    conditionParameters = &ownPlayerParameters;
}

ModifierParameters::ModifierParameters(Player* player) : sourcePlayer(player), ownPlayerParameters(player)
{
    if (player != nullptr) {
        conditionParameters = &ownPlayerParameters;
    }
}

ModifierParameters::ModifierParameters(const Tile& tile) : ModifierParameters(tile.getPlayer())
{
    this->tile = &tile;
}

ModifierParameters::ModifierParameters(const Feature& feature) : sourcePlayer(feature.getPlayer()) {}

ModifierParameters::ModifierParameters(Unit& unit) : ModifierParameters(unit.findPlayer())
{
    sourceUnit = &unit;
    tile = unit.findTile();
}

ModifierParameters::ModifierParameters(const Trait& trait, const ModifierParameters& outer)
    : conditionParameters(outer.conditionParameters), sourceAction(outer.sourceAction),
      sourcePlayer(outer.sourcePlayer), trait(&trait), sourceUnit(outer.sourceUnit), tile(outer.tile)
{
    const double fraction = trait.getRankFraction();
    t = fraction >= 0.0 ? fraction : outer.t;
}

const ModifierParameters& ModifierParameters::getDefault()
{
    static const ModifierParameters parameters;
    return parameters;
}

} // namespace brennix::world
