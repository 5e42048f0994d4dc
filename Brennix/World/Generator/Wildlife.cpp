#include "Brennix/World/Generator/Wildlife.h"

#include "Brennix/World/Generator/PlayerStarterUnits.h"
#include "Brennix/World/Generator/SpawnTileSelector.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/UnitSpawner.h"
#include "Brennix/World/Type/Unit/UnitSpecification.h"
#include "Brennix/World/Type/Unit/UnitSpecifications.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Random.h"

#include <boost/property_tree/ptree.hpp>

#include <algorithm>

namespace brennix::world::generator {

Wildlife::Wildlife(World& world, Player* neutral, const PlayerStarterUnits& starts)
    : Generator(world), neutral(neutral), starts(starts)
{
}

Wildlife::~Wildlife() = default;

void Wildlife::deserializeNode(const Node& node)
{
    if (node.first != "packs") {
        Generator::deserializeNode(node);
        return;
    }
    for (const Node& child : node.second) {
        if (child.first == "<xmlattr>") {
            continue;
        }
        auto pack = std::make_unique<UnitSpecifications>(world);
        pack->deserialize(child);
        bool enabled = true;
        for (const UnitSpecification& specification : pack->get()) {
            const UnitType* type = specification.findType();
            FERUN_ASSERT(type);
            if (!type->isSupplementEnabled()) {
                enabled = false;
                break;
            }
        }
        if (enabled) {
            packs.push_back(std::move(pack));
        }
    }
}

std::uint32_t Wildlife::getSpawnDistanceMin(const UnitSpecifications& pack) const
{
    std::int32_t largest = 1;
    for (const UnitSpecification& specification : pack.get()) {
        const UnitType* type = specification.findType();
        FERUN_ASSERT(type);
        largest = std::max(largest, type->getSpawnDistanceMin());
    }
    return static_cast<std::uint32_t>(largest);
}

void Wildlife::generate()
{
    SpawnTileSelector selector(world, starts,
                               {FeatureCategory::Building, FeatureCategory::Resource, FeatureCategory::WireWeed}, 6);
    FERUN_ASSERT(neutral);
    UnitSpawner spawner(*neutral);
    spawner.firstOnTile = true;
    selector.initialize();
    std::uint32_t count = getRoundedCount("wildlifeDensities");
    while (count > 0) {
        Tile* tile = selector.select();
        // The selector judged the tiles before any pack stood on them.
        while (tile != nullptr && !spawner.isValidTile(*tile)) {
            tile = selector.select();
        }
        if (tile == nullptr) {
            break;
        }
        const std::uint32_t distance = starts.getDistanceToStartTiles(*tile);
        std::vector<std::size_t> qualifying;
        for (std::size_t index = 0; index < packs.size(); ++index) {
            if (distance >= getSpawnDistanceMin(*packs[index])) {
                qualifying.push_back(index);
            }
        }
        const bool id = !qualifying.empty();
        FERUN_ASSERT(id);
        const auto drawn = ferun::core::Random::getInt(std::uint64_t(0), 100 * qualifying.size() - 1);
        const std::size_t pack = qualifying[drawn / 100];
        Placement placement{tile, pack, {}};
        UnitSpecifications members(world);
        for (const UnitSpecification& specification : packs[pack]->get()) {
            placement.groups.push_back(
                ScaledGroup::scale(specification.getType(), distance, specification.isCapturable()));
            UnitSpecification member = specification;
            placement.groups.back().applyTo(member);
            members.add(member);
        }
        spawner.setSpecifications(members);
        spawner.homeTile = tile;
        spawner.spawnOnTile(*tile);
        placements.push_back(std::move(placement));
        --count;
    }
}

} // namespace brennix::world::generator
