#include "Brennix/World/Map/MovementCostFold.h"

#include "Brennix/World/Type/Areas.h"
#include "Brennix/World/Type/Attribute/Attribute.h"
#include "Brennix/World/Type/Attribute/AttributeEffect.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Type/Map/FeatureType.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Type/Modifiers.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Type/UnitReadings.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Ferun/Core/Random.h"

#include <cstring>
#include <type_traits>

namespace brennix::world {

namespace {

// The unit's parameters with a note of whether any condition was asked.
class NotedConditionParameters final : public ConditionParameters {
public:
    explicit NotedConditionParameters(const ConditionParameters& inner) : inner(inner) {}

    bool matches(const Condition& condition, const Player* askingPlayer) const override
    {
        asked = true;
        return inner.matches(condition, askingPlayer);
    }

    mutable bool asked = false;

private:
    const ConditionParameters& inner;
};

// The cost accumulator that keeps every effect of its kind it folds in.
class RecordingCostAttribute final : public Attribute {
public:
    explicit RecordingCostAttribute(std::vector<std::pair<const AttributeEffect*, double>>& effects)
        : Attribute(attribute::MovementCost::kind, 1.0), effects(effects)
    {
    }

    void modify(const AttributeEffect& effect, const ModifierParameters& parameters) override
    {
        if (matches(effect)) {
            effects.emplace_back(&effect, parameters.t);
        }
        Attribute::modify(effect, parameters);
    }

private:
    std::vector<std::pair<const AttributeEffect*, double>>& effects;
};

} // namespace

void MovementCostFold::TileHalf::take(const Attribute& cost)
{
    value = cost.value;
    add = cost.add;
    mult = cost.mult;
    min = cost.min;
    max = cost.max;
}

void MovementCostFold::TileHalf::restore(Attribute& cost) const
{
    cost.value = value;
    cost.add = add;
    cost.mult = mult;
    cost.min = min;
    cost.max = max;
}

void MovementCostFold::UnitHalf::record(Unit& unit, const Tile& tile)
{
    effects.clear();
    ModifierParameters parameters(unit);
    parameters.setUnitTile(&tile);
    const NotedConditionParameters noted(*parameters.conditionParameters);
    parameters.conditionParameters = &noted;
    ferun::core::Random::Engine& engine = ferun::core::Random::getEngine();
    const ferun::core::Random::Engine before = engine;
    RecordingCostAttribute cost(effects);
    foldUnit(unit, cost, parameters);
    // Every draw moves the engine on, so the same bytes mean that none was made; comparing the
    // bytes spares the engine's own comparison, which first completes a freshly seeded state.
    static_assert(std::is_trivially_copyable_v<ferun::core::Random::Engine>);
    shared = !noted.asked && std::memcmp(&engine, &before, sizeof before) == 0;
    engine = before;
}

void MovementCostFold::UnitHalf::replay(Attribute& cost) const
{
    ModifierParameters parameters;
    for (const auto& [effect, t] : effects) {
        parameters.t = t;
        effect->AttributeEffect::modify(cost, parameters);
    }
}

double MovementCostFold::get(const Tile& tile, Unit& unit)
{
    GenericAttribute<attribute::MovementCost> cost(1.0);
    ModifierParameters parameters(unit);
    parameters.setUnitTile(&tile);
    foldTile(tile, cost, parameters);
    foldUnit(unit, cost, parameters);
    return cost.getValue();
}

void MovementCostFold::foldTile(const Tile& tile, Attribute& cost, const ModifierParameters& parameters)
{
    tile.modify(cost, parameters);
}

void MovementCostFold::foldUnit(Unit& unit, Attribute& cost, const ModifierParameters& parameters)
{
    if (const UnitType* type = findUnitType(unit)) {
        type->modify(cost, parameters);
    }
    unitTraitableOf(unit).getTraits().modify(cost, parameters);
    // Last the player's own: its faction's and its traits' modifiers, so a player-wide boon
    // speeds every unit of the player on every tile.
    attributableOf(unitPlayerOf(unit)).modify(cost, parameters);
}

bool MovementCostFold::isTileHalfShared(const Tile& tile)
{
    // What Tile::modify reads for a cost, which is no yield: the tile's features and traits and
    // its neighbours' features' areas.
    return tile.isFoldShared(GenericAttribute<attribute::MovementCost>());
}

} // namespace brennix::world
