#include "Brennix/World/Unit/UnitSpawner.h"

#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/UnitSpecifications.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/Random.h"

#include <algorithm>
#include <memory>

namespace brennix::world {

UnitSpawner::UnitSpawner(Player& player) : player(&player), world(&worldOf(player)) {}

UnitSpawner::UnitSpawner(Player& player, const UnitSpecifications& specifications) : UnitSpawner(player)
{
    setSpecifications(specifications);
}

UnitSpawner::~UnitSpawner() = default;

void UnitSpawner::setSpecifications(const UnitSpecifications& specifications)
{
    this->specifications = &specifications;
    // Weights of a longer earlier list would let a pick land past the end of this one.
    weights.clear();
    totalWeight = 0;
    std::uint64_t required = 1;
    for (std::size_t position = 0; position < specifications.size(); ++position) {
        const std::uint32_t count = specifications[position].getCount();
        required += count;
        weights[static_cast<std::int32_t>(position)] = count;
        totalWeight += count;
    }
    requiredTileCount = static_cast<std::int32_t>(std::min(required, maxRequiredTileCount));
}

const UnitSpecifications& UnitSpawner::getSpecifications() const
{
    FERUN_ASSERT(specifications);
    return *specifications;
}

const UnitSpecification& UnitSpawner::pickSpecification() const
{
    const UnitSpecifications& list = getSpecifications();
    {
        const bool id = totalWeight > 0;
        FERUN_ASSERT(id);
    }
    const std::uint64_t drawn = ferun::core::Random::getInt(std::uint64_t{0}, totalWeight - 1);
    std::uint64_t sum = 0;
    for (const auto& [position, weight] : weights) {
        sum += weight;
        if (sum > drawn) {
            return list[static_cast<std::size_t>(position)];
        }
    }
    const bool id = false;
    FERUN_ASSERT(id);
    return list[0];
}

bool UnitSpawner::isValidTile(const Tile& tile, const std::vector<FeatureCategory>& excluded)
{
    if (tile.isOnMapEdge() || tile.getLevel() < 2 || tile.getCity() != nullptr || tile.getUnit() != nullptr) {
        return false;
    }
    return std::none_of(excluded.begin(), excluded.end(),
                        [&tile](FeatureCategory category) { return tile.getFeatureByCategory(category) != nullptr; });
}

bool UnitSpawner::canSpawnOnTile(const Tile& tile) const
{
    const bool valid = isValidTile(tile);
    if ((aroundOnly || firstOnTile) && !valid) {
        return false;
    }
    std::int64_t found = !aroundOnly && valid ? 1 : 0;
    for (const Tile* near : tile.getNeighborsInRangeCached(spawnRange)) {
        found += isValidTile(*near) ? 1 : 0;
    }
    return found >= requiredTileCount;
}

std::vector<std::pair<float, Tile*>> UnitSpawner::getSpawnTiles(Tile& centre) const
{
    std::vector<std::pair<float, Tile*>> candidates;
    if (!aroundOnly && !firstOnTile && isValidTile(centre)) {
        candidates.emplace_back(0.0f, &centre);
    }
    for (Tile* near : centre.getNeighborsInRangeCached(spawnRange)) {
        if (isValidTile(*near)) {
            const float jitter = ferun::core::Random::getReal(0.75f, 1.25f);
            candidates.emplace_back(-(jitter * static_cast<float>(centre.getDistance(*near))), near);
        }
    }
    // Stable, so that equal scores keep the cache's order on every toolchain.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& left, const auto& right) { return left.first < right.first; });
    return candidates;
}

void UnitSpawner::spawnOnTile(Tile& centre, std::vector<Unit*>* spawned)
{
    const UnitSpecifications& list = getSpecifications();
    std::vector<std::pair<float, Tile*>> candidates = getSpawnTiles(centre);
    bool first = true;
    for (const UnitSpecification& specification : list.get()) {
        for (std::uint32_t made = 0; made < specification.getCount(); ++made) {
            if (candidates.empty()) {
                return;
            }
            Tile* target = &centre;
            if (!(firstOnTile && first)) {
                target = candidates.back().second;
                candidates.pop_back();
            }
            first = false;
            Unit& unit = spawnUnit(specification, *target);
            if (spawned != nullptr) {
                spawned->push_back(&unit);
            }
        }
        // Only the very first unit of the list may take the centre.
        first = false;
    }
}

Unit& UnitSpawner::spawnUnit(const UnitSpecification& specification, Tile& tile)
{
    const UnitType& type = specification.getType();
    Unit& unit = *unitManagerOf(*world).add(std::make_unique<Unit>(type, *player, tile, nullptr));
    if (isWorldLive(*world) && !isWorldTemporary(*world)) {
        unitManagerOf(*world).getListeners().send(UnitAddedMessage(unit, *world));
    }
    unit.setCapturable(specification.isCapturable());
    unit.setCapturableBy(specification.getCapturableBy());
    unit.setHomeTile(homeTile);

    const auto& difficulties = worldParametersOf(*world).getDifficulties().getOptions();
    // A player's index is kept within the list, but a list may have shrunk since it was set.
    const double levelModifier =
        difficulties.empty()
            ? 0.0
            : difficulties[std::min<std::size_t>(difficultyOf(*player), difficulties.size() - 1)].getLevelModifier();
    const double level = levelModifier + static_cast<double>(drawRank(specification));
    if (level > 0.0) {
        unit.setExperience(unit.getExperience() + Unit::getExperienceForLevel(level), nullptr);
        unit.setHitpoints(unit.getHitpointsMax());
        unit.setMorale(unit.getMoraleMax(), nullptr);
    }
    unit.setQuestPlayer(questPlayer);
    if (!specification.getToken().empty()) {
        unit.setToken(tokenPrefix + specification.getToken());
    }
    if (!specification.getName().empty()) {
        unit.setName(languageOf(*world).get(specification.getName(), true));
    }
    unit.setUpdated();
    return unit;
}

Unit& UnitSpawner::spawnRandomlyOnTile(Tile& tile) { return spawnUnit(pickSpecification(), tile); }

Unit* UnitSpawner::spawnRandomlyNearTile(Tile& tile)
{
    if (isValidTile(tile)) {
        return &spawnRandomlyOnTile(tile);
    }
    std::vector<Tile*> nearest;
    std::uint32_t nearestDistance = 0;
    for (Tile* near : tile.getNeighborsInRangeCached(spawnRange)) {
        if (!isValidTile(*near)) {
            continue;
        }
        const std::uint32_t distance = tile.getDistance(*near);
        if (nearest.empty() || distance < nearestDistance) {
            nearest.clear();
            nearestDistance = distance;
        }
        if (distance == nearestDistance) {
            nearest.push_back(near);
        }
    }
    if (nearest.empty()) {
        return nullptr;
    }
    Tile* chosen = nearest[ferun::core::Random::getInt(std::size_t{0}, nearest.size() - 1)];
    return &spawnRandomlyOnTile(*chosen);
}

void UnitSpawner::spawnRandomlyAroundTile(Tile& centre, double value, std::vector<Unit*>* spawned)
{
    std::vector<std::pair<float, Tile*>> candidates = getSpawnTiles(centre);
    while (value > 0.0 && !candidates.empty()) {
        Tile* target = candidates.back().second;
        candidates.pop_back();
        Unit& unit = spawnRandomlyOnTile(*target);
        if (spawned != nullptr) {
            spawned->push_back(&unit);
        }
        value -= unit.getCurrentValue();
    }
}

std::uint32_t UnitSpawner::drawRank(const UnitSpecification& specification)
{
    // The data refuse a minimum above the maximum when they load.
    FERUN_ASSERT(specification.getRankMin() <= specification.getRankMax());
    return ferun::core::Random::getInt(specification.getRankMin(), specification.getRankMax());
}

} // namespace brennix::world
