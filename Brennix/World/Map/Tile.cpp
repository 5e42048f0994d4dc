#include "Brennix/World/Map/Tile.h"

#include "Brennix/Constants.h"
#include "Brennix/World/Type/ActionReadings.h"
#include "Brennix/World/Type/Area.h"
#include "Brennix/World/Type/Areas.h"
#include "Brennix/World/Type/CityReadings.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Map/FeatureManager.h"
#include "Brennix/World/Type/Map/FeatureType.h"
#include "Brennix/World/Type/Modifiers.h"
#include "Brennix/World/Type/Map/FeatureTypeManager.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Map/MovementCostFold.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Brennix/World/Type/Map/TerrainObjects.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Type/UnitReadings.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Version.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// An assertion that names the check as the callers know it.
#define BRENNIX_ASSERT_NAMED(condition, text)                                                                  \
    do {                                                                                                       \
        if (!(condition)) {                                                                                    \
            FERUN_THROW(::ferun::core::Exception::makeAssertionText(text));                                    \
        }                                                                                                      \
    } while (false)

namespace brennix::world {

Tile::Tile(World& world) : Entity(world), Traitable(world), neighbors(6, nullptr), neighborsInRange(cachedRanges) {}

Tile::~Tile()
{
    World& world = getWorld();
    if (!isWorldLive(world) || isWorldTemporary(world)) {
        return;
    }
    for (Building* building : buildings) {
        setBuildingTile(*building, nullptr);
    }
    if (city != nullptr && findCityTile(*city) == this) {
        setCityTile(*city, nullptr);
    }
    if (unit != nullptr) {
        setUnitTile(*unit, nullptr);
    }
    for (Feature* feature : features) {
        feature->setTile(nullptr);
    }
}

void Tile::onUpdated()
{
    World& world = getWorld();
    if (!isWorldLive(world)) {
        return;
    }
    tileManagerOf(world).getListeners().send(TileUpdatedMessage(*this, world));
    updated = false;
}

// -- Grid --

void Tile::setLevel(std::uint32_t next)
{
    level = next;
    tileManagerOf(getWorld()).onLevelChanged(*this);
}

void Tile::setPosition(const ferun::core::Vector& next)
{
    gridPosition = next;
    axialColumn = next.x - std::floor(next.y * 0.5f);
    const TileManager& manager = tileManagerOf(getWorld());
    const float width = manager.getWidth();
    const float height = manager.getHeight();
    const float column = next.x;
    const float row = next.y;
    onMapEdge = column == 0.0f || row == 0.0f || column == width - 1.0f || row == height - 1.0f;
    double x = static_cast<double>(column) * tileColumnWidth + tileColumnWidth * 0.5;
    const double y = static_cast<double>(row) * tileRowHeight + tileRowHeight * 0.5;
    if ((static_cast<std::int64_t>(row) & 1) != 0) {
        x += tileColumnWidth * 0.5;
    }
    position = ferun::core::Vector(static_cast<float>(x), static_cast<float>(y), 0.0f, 1.0f);
}

Tile* Tile::getNeighbor(TileNeighbor neighbor) const
{
    BRENNIX_ASSERT_NAMED(static_cast<unsigned int>(neighbor) < neighbors.size(), "(unsigned int) neighbor < neighbors.size()");
    return neighbors[static_cast<std::size_t>(neighbor)];
}

std::uint32_t Tile::getDistance(const ferun::core::Vector& other) const { return getDistance(gridPosition, other); }

std::uint32_t Tile::getDistance(const ferun::core::Vector& from, const ferun::core::Vector& other)
{
    const float q1 = from.x - std::floor(from.y * 0.5f);
    const float q2 = other.x - std::floor(other.y * 0.5f);
    return countSteps(static_cast<std::int64_t>(q2 - q1), static_cast<std::int64_t>(other.y - from.y));
}

std::uint32_t Tile::getDistanceToMapEdge() const
{
    const TileManager& manager = tileManagerOf(getWorld());
    const float column = gridPosition.x;
    const float row = gridPosition.y;
    const auto toSteps = [](float value) { return static_cast<std::int64_t>(std::fabs(value)); };
    const std::int64_t nearest = std::min({toSteps(row), toSteps(column), toSteps(manager.getWidth() - 1.0f - column),
                                           toSteps(manager.getHeight() - 1.0f - row)});
    return static_cast<std::uint32_t>(nearest);
}

const std::vector<Tile*>& Tile::getNeighborsInRangeCached(std::uint32_t range) const
{
    BRENNIX_ASSERT_NAMED(neighborsInRange.size() > range, "neighborsInRange.size() > range");
    return neighborsInRange[range];
}

void Tile::searchTilesInRange(std::uint32_t range, RangeSearch& search) const
{
    search.found.clear();
    if (range == 0) {
        return;
    }
    const std::size_t slots = tileManagerOf(getWorld()).getAllocatedSize();
    if (search.stamps.size() < slots) {
        search.stamps.assign(slots, 0);
        search.steps.assign(slots, -1);
        search.generation = 0;
    }
    // A new generation makes every step of the last search read as unset.
    if (++search.generation == 0) {
        std::fill(search.stamps.begin(), search.stamps.end(), 0);
        search.generation = 1;
    }
    const std::uint32_t generation = search.generation;
    const auto stepOf = [&search, generation](const Tile& tile) {
        const std::uint32_t id = tile.getID();
        return search.stamps[id] == generation ? search.steps[id] : -1;
    };
    search.stamps[getID()] = generation;
    search.steps[getID()] = 0;
    // The result doubles as the queue: everything queued is in the result, in the same order,
    // except this tile, which is looked at first.
    const Tile* current = this;
    std::size_t next = 0;
    while (current != nullptr) {
        const std::int32_t step = stepOf(*current);
        for (Tile* neighbor : current->neighbors) {
            if (neighbor == nullptr || neighbor->onMapEdge || stepOf(*neighbor) != -1) {
                continue;
            }
            const std::uint32_t id = neighbor->getID();
            search.stamps[id] = generation;
            search.steps[id] = step + 1;
            if (static_cast<std::uint32_t>(step + 1) <= range) {
                search.found.push_back(neighbor);
            }
        }
        current = next < search.found.size() ? search.found[next++] : nullptr;
    }
}

std::vector<Tile*> Tile::getTilesInRange(std::uint32_t range, std::uint32_t exclusion) const
{
    std::vector<Tile*> tiles;
    if (range < cachedRanges) {
        tiles = neighborsInRange[range];
    } else {
        RangeSearch search;
        searchTilesInRange(range, search);
        tiles = std::move(search.found);
    }
    if (exclusion != 0) {
        tiles.erase(std::remove_if(tiles.begin(), tiles.end(),
                                   [this, exclusion](const Tile* tile) {
                                       return tile == this || getDistance(*tile) <= exclusion;
                                   }),
                    tiles.end());
    }
    return tiles;
}

std::vector<Tile*> Tile::getTilesInRangeWithSelf(std::int32_t range, std::int32_t exclusion) const
{
    std::vector<Tile*> tiles = getTilesInRange(static_cast<std::uint32_t>(range), static_cast<std::uint32_t>(std::max(exclusion, 0)));
    if (exclusion < 0) {
        tiles.push_back(const_cast<Tile*>(this));
    }
    return tiles;
}

void Tile::updateNeighbors()
{
    const TileManager& manager = tileManagerOf(getWorld());
    const float column = gridPosition.x;
    const float row = gridPosition.y;
    const float odd = static_cast<float>(static_cast<std::int64_t>(row) & 1);
    const std::array<ferun::core::Vector, 6> offsets{{
        {column + 1.0f, row},
        {column + odd, row + 1.0f},
        {column - 1.0f + odd, row + 1.0f},
        {column - 1.0f, row},
        {column - 1.0f + odd, row - 1.0f},
        {column + odd, row - 1.0f},
    }};
    for (std::size_t slot = 0; slot < offsets.size(); ++slot) {
        if (Tile* neighbor = manager.getTile(offsets[slot])) {
            neighbors[slot] = neighbor;
        }
    }
}

void Tile::updateNeighborsInRange(RangeSearch& search)
{
    // One search to the largest cached range: the search finds tiles in the order of their
    // steps, so the list of each smaller range is a prefix of it.
    searchTilesInRange(cachedRanges - 1, search);
    neighborsInRange[0].clear();
    std::size_t end = 0;
    for (std::uint32_t range = 1; range < cachedRanges; ++range) {
        while (end < search.found.size() && static_cast<std::uint32_t>(search.steps[search.found[end]->getID()]) <= range) {
            ++end;
        }
        neighborsInRange[range].assign(search.found.begin(), search.found.begin() + static_cast<std::ptrdiff_t>(end));
    }
}

std::string Tile::getCoordinatesText() const
{
    return "(" + ferun::core::toString(gridPosition.x) + ", " + ferun::core::toString(gridPosition.y) + ")";
}

std::string Tile::getPositionKey() const
{
    return "X" + ferun::core::toString(gridPosition.x) + "Y" + ferun::core::toString(gridPosition.y);
}

void Tile::setLabel(const std::string& next)
{
    if (next == label) {
        return;
    }
    label = next;
    tileManagerOf(getWorld()).onModifiersChanged(*this);
}

// -- Content --

void Tile::addFeature(Feature& feature)
{
    features.push_back(&feature);
    if (feature.findType() != nullptr) {
        holdFeatureType(*feature.findType());
    }
    if (feature.findType() != nullptr && feature.findType()->isBlockingSight()) {
        blocksSight = true;
    }
    tileManagerOf(getWorld()).onModifiersChanged(*this);
}

void Tile::removeFeature(Feature& feature)
{
    const auto found = std::find(features.begin(), features.end(), &feature);
    if (found == features.end()) {
        return;
    }
    features.erase(found);
    onFeatureTypeChanged();
    tileManagerOf(getWorld()).onModifiersChanged(*this);
    if (feature.findType() == nullptr || !feature.findType()->isBlockingSight()) {
        return;
    }
    const bool blocks = std::any_of(features.begin(), features.end(), [](const Feature* remaining) {
        return remaining->findType() != nullptr && remaining->findType()->isBlockingSight();
    });
    if (blocks != blocksSight) {
        invalidateVisibilityOfAllPlayers(getWorld());
        blocksSight = blocks;
    }
}

Feature* Tile::getFeature(const FeatureType& type) const
{
    for (Feature* feature : features) {
        if (feature->findType() == &type) {
            return feature;
        }
    }
    return nullptr;
}

std::uint32_t Tile::categoryBit(FeatureCategory category)
{
    constexpr std::int32_t last = 31;
    const auto value = static_cast<std::int32_t>(category);
    return std::uint32_t{1} << std::clamp(value, 0, last);
}

void Tile::holdFeatureType(const FeatureType& type)
{
    featureCategories |= categoryBit(type.getCategory());
    featureExplorableTypes = featureExplorableTypes || type.isExplorable();
    const auto& areas = type.getAreas().getAreas();
    featureTileAreas = featureTileAreas || std::any_of(areas.begin(), areas.end(), [](const auto& area) {
                           return area->getAffects() == Area::Affects::Tile;
                       });
}

void Tile::onFeatureTypeChanged()
{
    featureCategories = 0;
    featureTileAreas = false;
    featureExplorableTypes = false;
    for (const Feature* feature : features) {
        if (feature->findType() != nullptr) {
            holdFeatureType(*feature->findType());
        }
    }
}

Feature* Tile::getFeatureByCategory(FeatureCategory category) const
{
    if ((featureCategories & categoryBit(category)) == 0) {
        return nullptr;
    }
    for (Feature* feature : features) {
        if (feature->findType() != nullptr && feature->findType()->getCategory() == category) {
            return feature;
        }
    }
    return nullptr;
}

void Tile::addBuilding(Building& building)
{
    if (std::find(buildings.begin(), buildings.end(), &building) != buildings.end()) {
        return;
    }
    setBuildingTile(building, this);
    buildings.push_back(&building);
    usedBuildingSlots += buildingSlotsRequiredOf(building);
    updated = true;
}

void Tile::removeBuilding(Building& building)
{
    if (!isWorldLive(getWorld())) {
        return;
    }
    const auto found = std::find(buildings.begin(), buildings.end(), &building);
    if (found != buildings.end()) {
        buildings.erase(found);
        usedBuildingSlots -= std::min(usedBuildingSlots, buildingSlotsRequiredOf(building));
    }
    updated = true;
}

void Tile::setAffectingAction(action::Action* next)
{
    if (next != affectingAction) {
        affectingAction = next;
        onUpdated();
    }
}

void Tile::setUnit(Unit* next)
{
    unit = next;
    updated = true;
    tileManagerOf(getWorld()).onOccupantChanged(*this);
}

void Tile::destroyFeature(Feature& feature)
{
    World& world = getWorld();
    FeatureManager& manager = featureManagerOf(world);
    std::unique_ptr<Feature> owned = manager.take(feature.getID());
    if (owned != nullptr) {
        manager.getListeners().send(FeatureRemovedMessage(*owned, world));
    }
    // A feature the manager never held belongs to whoever made it.
}

void Tile::setCity(City* next)
{
    if (next == city) {
        return;
    }
    BRENNIX_ASSERT_NAMED(!next || !city, "!city || !this->city");
    City* previous = city;
    city = next;
    World& world = getWorld();
    if (!isWorldAuthoritative(world)) {
        return;
    }
    if (previous != nullptr) {
        processOutpostCapture();
        onUpdated();
        if (cityFeature != nullptr) {
            Feature* marker = cityFeature;
            cityFeature = nullptr;
            destroyFeature(*marker);
        }
    } else {
        Player& owner = cityPlayerOf(*next);
        if (getOutpost() != nullptr) {
            capture(owner);
        }
        onUpdated();
        const Faction& faction = factionOf(owner);
        FeatureManager& manager = featureManagerOf(world);
        const FeatureType& markerType =
            featureTypeManagerOf(world).get(faction.ferun::core::XMLResource::getName() + feature::citySuffix, true);
        cityFeature = manager.add(std::make_unique<Feature>(*this, markerType, &owner));
        if (isWorldLive(world)) {
            manager.getListeners().send(FeatureAddedMessage(*cityFeature, world));
        }
        if (faction.usesBiomass()) {
            consumeBiomass(owner);
            for (const FeatureCategory category :
                 {FeatureCategory::LightBrush, FeatureCategory::Brush, FeatureCategory::Forest, FeatureCategory::ZuboidFungus}) {
                if (Feature* cleared = getFeatureByCategory(category)) {
                    destroyFeature(*cleared);
                }
            }
            const FeatureType& bedrock = featureTypeManagerOf(world).get(feature::bedrock, true);
            Feature* added = manager.add(std::make_unique<Feature>(*this, bedrock, &owner));
            manager.getListeners().send(FeatureAddedMessage(*added, world));
        }
    }
    onUpdated();
}

void Tile::consumeBiomass(Player& player)
{
    addBiomassTo(player, getAttributeValue<attribute::BiomassOnConsume>(0.0));
    markPlayerUpdated(player);
}

// -- Attributes --

void Tile::modify(Attribute& attribute, const ModifierParameters& parameters) const
{
    if (attribute.isYield()) {
        if (const Feature* deposit = getFeatureByCategory(FeatureCategory::Resource)) {
            deposit->modify(attribute, parameters);
            return;
        }
    }
    for (const Feature* feature : features) {
        feature->modify(attribute, parameters);
    }
    getTraits().modify(attribute, parameters);
    // Few tiles have features with areas: the others are passed by without a call.
    for (const Tile* neighbor : neighbors) {
        if (neighbor != nullptr && neighbor->featureTileAreas) {
            neighbor->applyAreaModifiers(*this, attribute, parameters);
        }
    }
}

void Tile::modify(Attribute& attribute) const
{
    const ModifierParameters parameters(*this);
    modify(attribute, parameters);
}

bool Tile::isFoldShared(const Attribute& attribute) const
{
    // The steps of modify: a yield on a deposit reads the deposit alone.
    const auto sharedFeature = [&attribute](const Feature& feature) {
        const FeatureType* type = feature.findType();
        return feature.getTraits().isEmpty() &&
               (type == nullptr || (type->getDefaultModifiers() == nullptr && type->getModifiers().foldsForAnyone(attribute)));
    };
    if (attribute.isYield()) {
        if (const Feature* deposit = getFeatureByCategory(FeatureCategory::Resource)) {
            return sharedFeature(*deposit);
        }
    }
    if (!std::all_of(features.begin(), features.end(), [&](const Feature* feature) { return sharedFeature(*feature); }) ||
        !getTraits().isEmpty()) {
        return false;
    }
    for (const Tile* neighbor : neighbors) {
        if (neighbor == nullptr) {
            continue;
        }
        for (const Feature* feature : neighbor->features) {
            const FeatureType* type = feature->findType();
            if (type != nullptr && !type->getAreas().foldsOnTilesForAnyone(attribute)) {
                return false;
            }
        }
    }
    return true;
}

void Tile::applyAreaModifiers(const Tile& target, Attribute& attribute, const ModifierParameters& parameters) const
{
    if (!featureTileAreas) {
        return;
    }
    // Most features have no area: the distance is worked out at the first one that has.
    std::uint32_t distance = 0;
    bool measured = false;
    for (const Feature* feature : features) {
        if (feature->findType() == nullptr) {
            continue;
        }
        for (const auto& area : feature->findType()->getAreas().getAreas()) {
            // An area with no effect of the attribute's kind folds nothing in: neither its
            // radius nor the distance is asked.
            if (area->getAffects() != Area::Affects::Tile || !area->getModifiers().mayModify(attribute)) {
                continue;
            }
            if (!measured) {
                distance = getDistance(target);
                measured = true;
            }
            // The disc of the area's radius around this tile, less its hole (a negative hole
            // keeps the centre).
            const int radius = area->getRadius(parameters);
            const std::int32_t hole = area->getExcludeRadius();
            if (static_cast<std::int64_t>(distance) > radius || (distance == 0 ? hole >= 0 : static_cast<std::int64_t>(distance) <= hole)) {
                continue;
            }
            area->modify(attribute, parameters);
        }
    }
}

void Tile::onTraitAdded(Trait& trait)
{
    if (unit != nullptr) {
        unitTraitableOf(*unit).onTraitAdded(trait);
    }
    updated = true;
}

void Tile::onTraitRemoved(Trait& trait)
{
    if (unit != nullptr) {
        unitTraitableOf(*unit).onTraitRemoved(trait);
    }
    updated = true;
}

void Tile::processTrait(Trait& trait)
{
    if (unit != nullptr) {
        unitTraitableOf(*unit).processTrait(trait);
    }
}

std::uint32_t Tile::getBuildingSlots(Player* player) const
{
    const ModifierParameters parameters(player);
    const double slots = getAttributeValue<attribute::BuildingSlots>(0.0, parameters);
    return slots <= 0.0 || std::isnan(slots) ? 0 : static_cast<std::uint32_t>(slots);
}

double Tile::getMovementCost(Unit& mover) const { return MovementCostFold::get(*this, mover); }

bool Tile::isInEnemyZoneOfControl(const Unit& mover, const action::Action* action, bool checkVisibility,
                                  bool controlledView) const
{
    if (unitAttributableOf(mover).getAttributeValue<attribute::IgnoreZoneOfControl>(0.0) != 0.0) {
        return false;
    }
    const bool flying = unitHasTrait(mover, trait::flyer) || (action != nullptr && isFlightAction(*action));
    const Player& player = unitPlayerOf(mover);
    const Player* viewer = nullptr;
    if (checkVisibility) {
        viewer = controlledView ? &controlledPlayerOf(getWorld()) : &player;
    }
    return isInEnemyZoneOfControl(player, flying, viewer);
}

bool Tile::isInEnemyZoneOfControl(const Player& player, bool flying, const Player* viewer) const
{
    for (const Tile* tile : neighborsInRange[1]) {
        if (tile->unit != nullptr && holdsZoneOfControl(*tile->unit, player, flying, viewer)) {
            return true;
        }
    }
    return false;
}

bool Tile::holdsZoneOfControl(const Unit& other, const Player& player, bool flying, const Player* viewer)
{
    if (!unitHasEnabledWeapon(other) || !areEnemies(unitPlayerOf(other), player)) {
        return false;
    }
    if (flying && !unitHasTrait(other, trait::flyer)) {
        return false;
    }
    return viewer == nullptr || isUnitVisibleTo(other, *viewer);
}

Decals Tile::getDecals() const
{
    Decals merged;
    for (const Feature* feature : features) {
        const FeatureType* type = feature->findType();
        if (const Decals* decals = type != nullptr ? type->getDecals() : nullptr) {
            decals->mergeInto(merged);
        }
    }
    return merged;
}

Rocks Tile::getRocks() const
{
    Rocks merged;
    for (const Feature* feature : features) {
        const FeatureType* type = feature->findType();
        if (const Rocks* rocks = type != nullptr ? type->getRocks() : nullptr) {
            rocks->mergeInto(merged);
        }
    }
    return merged;
}

std::vector<std::string> Tile::getAmbientSounds() const
{
    std::vector<std::string> sounds(ambientSoundLayers);
    // Per layer the loudest claim wins; of equal claims the first feature's, and a claim below
    // 0 never counts.
    std::vector<std::int32_t> priorities(ambientSoundLayers, -1);
    for (const Feature* feature : features) {
        const FeatureType* type = feature->findType();
        if (type == nullptr) {
            continue;
        }
        const auto layer = static_cast<std::size_t>(type->getAmbientSoundLayer());
        if (layer < ambientSoundLayers && type->getAmbientSoundPriority() > priorities[layer]) {
            priorities[layer] = type->getAmbientSoundPriority();
            sounds[layer] = type->getAmbientSound();
        }
    }
    return sounds;
}

bool Tile::isExplorable() const
{
    if (!featureExplorableTypes) {
        return false;
    }
    return std::any_of(features.begin(), features.end(), [](const Feature* feature) { return feature->isExplorable(); });
}

bool Tile::hasHighNeighbor() const
{
    return std::any_of(neighbors.begin(), neighbors.end(), [](const Tile* tile) { return tile != nullptr && tile->level >= 2; });
}

bool Tile::hasLowNeighbor() const
{
    return std::any_of(neighbors.begin(), neighbors.end(), [](const Tile* tile) { return tile != nullptr && tile->level < 2; });
}

void Tile::getVisibilityFor(const Player& player, bool& visible, bool& explored, bool& nearExplored) const
{
    visible = seesTile(player, *this);
    explored = hasExploredTile(player, *this);
    nearExplored = std::any_of(neighbors.begin(), neighbors.end(),
                               [&player](const Tile* tile) { return tile != nullptr && hasExploredTile(player, *tile); });
}

// -- Save and transfer --

namespace {

const ferun::core::Version versionWithAffectingAction("1.5.2");
const ferun::core::Version versionWithoutObsoleteValue("1.7.4");

// The buildings are the cities': the tile reaches them through the cities' readings.
void encodeHeldID(ferun::core::Packet& packet, const Feature* feature) { packet.encodeEntityID(feature); }
void encodeHeldID(ferun::core::Packet& packet, const Building* building) { encodeBuildingID(packet, building); }
const Tile* holderTileOf(const Feature& feature) { return feature.findTile(); }
const Tile* holderTileOf(const Building& building) { return findBuildingTile(building); }
std::uint32_t heldIDOf(const Feature& feature) { return feature.getID(); }
std::uint32_t heldIDOf(const Building& building) { return buildingIDOf(building); }

template <typename T>
void encodeEntityPointers(ferun::core::Packet& packet, const std::vector<T*>& entities)
{
    if (entities.size() > ferun::core::limits::maxContainerCount) {
        FERUN_THROW("Vector contains too many elements.");
    }
    packet.encode(static_cast<std::uint32_t>(entities.size()));
    for (const T* entity : entities) {
        encodeHeldID(packet, entity);
    }
}

// Every id must name an entity: a tile never holds an empty entry. find gives the entity of an id
// (null for none).
template <typename T, typename Find>
bool decodeEntityPointers(ferun::core::Packet& packet, std::vector<T*>& entities, const Find& find, const char* kind)
{
    const std::uint32_t count = packet.readCount(sizeof(std::uint32_t));
    std::vector<T*> read;
    read.reserve(count);
    for (std::uint32_t index = 0; index < count && packet.isValid(); ++index) {
        std::uint32_t id = 0;
        packet.decode(id);
        T* entity = packet.isValid() ? find(id) : nullptr;
        if (packet.isValid() && entity == nullptr) {
            packet.invalidate(std::string("Corrupt stream: ") + kind + " " + ferun::core::toString(id) + " does not exist.");
        }
        read.push_back(entity);
    }
    if (!packet.isValid()) {
        return false;
    }
    entities = std::move(read);
    return true;
}

// Features and buildings lie on one tile each: in a world being loaded, one that another tile
// holds, or that the list names twice, makes the stream corrupt (a tile would keep a pointer the
// entity's end never clears).
template <typename T>
bool ownsAlone(ferun::core::Packet& packet, const std::vector<T*>& entities, const Tile& tile, const char* kind)
{
    for (auto entity = entities.begin(); entity != entities.end(); ++entity) {
        const Tile* holder = holderTileOf(**entity);
        if ((holder != nullptr && holder != &tile) || std::find(entities.begin(), entity, *entity) != entity) {
            packet.invalidate(std::string("Corrupt stream: ") + kind + " " + ferun::core::toString(heldIDOf(**entity)) +
                              " is listed by two tiles.");
            return false;
        }
    }
    return true;
}

} // namespace

void Tile::serialize(ferun::core::Packet& packet) const
{
    const World& world = getWorld();
    const int pass = serializerPassOf(world);
    getTraits().serialize(packet, pass);
    if (pass == 1) {
        // The byte is counted afresh from the buildings, as a load counts it: the running sum
        // may have drifted from what the buildings now require (their requirements change with
        // modifiers after they were added), and a world must write back the bytes it was read
        // from.
        std::uint32_t slots = 0;
        for (const Building* building : buildings) {
            slots += buildingSlotsRequiredOf(*building);
        }
        packet.encode(static_cast<std::uint8_t>(slots & 0xFF));
        packet.encode(gridPosition.x);
        packet.encode(gridPosition.y);
        packet.encode(level);
        packet.encode(label);
        packet.encode(riverOutDirection);
        packet.encode(riverInDirection);
        packet.encode(token);
    } else if (pass == 2) {
        const ferun::core::Version& version = serializerVersionOf(world);
        if (version >= versionWithAffectingAction) {
            encodeActionID(packet, affectingAction);
        }
        encodeEntityPointers(packet, features);
        packet.encodeEntityID(cityFeature);
        encodeCityID(packet, city);
        encodeEntityPointers(packet, buildings);
        if (version < versionWithoutObsoleteValue) {
            packet.encode(static_cast<std::int32_t>(-1));
        }
    } else if (pass == 4) {
        encodeUnitID(packet, unit);
    }
}

void Tile::deserialize(ferun::core::Packet& packet)
{
    World& world = getWorld();
    const int pass = serializerPassOf(world);
    getTraits().deserialize(packet, pass);
    if (pass == 1) {
        std::uint8_t slots = 0;
        ferun::core::Vector grid(0.0f, 0.0f, 0.0f, 1.0f);
        const std::string oldLabel = label;
        packet.decode(slots);
        packet.decode(grid.x);
        packet.decode(grid.y);
        packet.decode(level);
        packet.decode(label);
        packet.decode(riverOutDirection);
        packet.decode(riverInDirection);
        packet.decode(token);
        usedBuildingSlots = slots;
        // A tile lies on a whole column and row of the map the parameters read before it give;
        // anything else (a fraction, NaN, a huge number) would index past the map's tables.
        const TileManager& tiles = tileManagerOf(world);
        if (packet.isValid() &&
            !(grid.x >= 0.0f && grid.x < tiles.getWidth() && grid.y >= 0.0f && grid.y < tiles.getHeight() &&
              std::floor(grid.x) == grid.x && std::floor(grid.y) == grid.y)) {
            packet.invalidate("Corrupt stream: tile " + std::to_string(getID()) + " lies off the map.");
        }
        if (packet.isValid()) {
            setPosition(grid);
        }
        tileManagerOf(world).onLevelChanged(*this);
        // A label read into a live world (a host's update) is news to the players' look for
        // discoveries, as a label set here is.
        if (label != oldLabel) {
            tileManagerOf(world).onModifiersChanged(*this);
        }
    } else if (pass == 2) {
        const ferun::core::Version& version = serializerVersionOf(world);
        if (version >= versionWithAffectingAction) {
            decodeActionID(packet, affectingAction, world);
        }
        std::vector<Feature*> readFeatures;
        if (!decodeEntityPointers(packet, readFeatures,
                                  [&features = featureManagerOf(world)](std::uint32_t id) { return features.find(id); },
                                  "feature")) {
            return;
        }
        packet.decodeEntity(cityFeature, featureManagerOf(world));
        decodeCityID(packet, city, world);
        std::vector<Building*> readBuildings;
        if (!decodeEntityPointers(packet, readBuildings, [&world](std::uint32_t id) { return findBuildingByID(world, id); },
                                  "building")) {
            return;
        }
        if (version < versionWithoutObsoleteValue) {
            std::int32_t obsolete = 0;
            packet.decode(obsolete);
        }
        // While a world loads, its features and buildings start on no tile.
        if (!packet.isValid() || (!isWorldLive(world) && (!ownsAlone(packet, readFeatures, *this, "feature") ||
                                                      !ownsAlone(packet, readBuildings, *this, "building")))) {
            return;
        }
        features = std::move(readFeatures);
        blocksSight = false;
        for (Feature* feature : features) {
            feature->setTile(this);
            if (feature->findType() != nullptr && feature->findType()->isBlockingSight()) {
                blocksSight = true;
            }
        }
        onFeatureTypeChanged();
        tileManagerOf(world).onModifiersChanged(*this);
        buildings = std::move(readBuildings);
        // The saved byte is only the low one: the buildings themselves tell the truth.
        usedBuildingSlots = 0;
        for (Building* building : buildings) {
            setBuildingTile(*building, this);
            usedBuildingSlots += buildingSlotsRequiredOf(*building);
        }
    } else if (pass == 4) {
        Unit* readUnit = nullptr;
        decodeUnitID(packet, readUnit, world);
        // While a world loads, a unit another tile holds already is named twice: the tile left
        // behind would keep it after it moves on or dies.
        if (packet.isValid() && readUnit != nullptr && !isWorldLive(world) && findUnitTile(*readUnit) != nullptr &&
            findUnitTile(*readUnit) != this) {
            packet.invalidate("Corrupt stream: unit " + std::to_string(unitIDOf(*readUnit)) + " is on two tiles.");
            return;
        }
        unit = readUnit;
        if (unit != nullptr) {
            setUnitTile(*unit, this);
        }
    }
}

} // namespace brennix::world
