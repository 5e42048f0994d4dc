#pragma once

#include "Brennix/World/Type/Attribute/Attributable.h"
#include "Brennix/World/Entity/Entity.h"
#include "Brennix/World/Type/Map/FeatureCategory.h"
#include "Brennix/World/Map/TileNeighbor.h"
#include "Brennix/World/Type/Trait/Traitable.h"
#include "Ferun/Core/Vector.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ferun::core {
class Packet;
}

namespace brennix::world {

class Building;
class City;
class Decals;
class Feature;
class FeatureType;
class Player;
class Rocks;
class Unit;
namespace action {
class Action;
}

// One hexagonal cell of the map: its place on the grid, its height level, the features that lie
// on it, the buildings on it, the city that owns it, the unit that stands on it, the action that
// works on it, and its traits. Every rule that depends on place goes through a tile: yields,
// movement cost and building slots come from its modifier pass and are never stored.
//
// Tiles change only on the main thread. Path searches, movement areas and the computer players'
// workers read them (links, range lists, the const queries) from several threads at once without
// locks while the turn flow keeps changes away.
class Tile : public Entity, public Attributable, public Traitable {
public:
    // Entries of the range cache: the tiles within 0 to 8 steps.
    static constexpr std::uint32_t cachedRanges = 9;
    // The ambient layers a feature type may name.
    static constexpr std::size_t ambientSoundLayers = 5;

    explicit Tile(World& world);
    // On a live world outside a temporary scope, first lets go of everything that points here.
    ~Tile() override;

    // Sends TileUpdatedMessage while the world is live and clears the flag.
    void onUpdated() override;

    // -- Grid --

    // Sets the grid position (column, row) and derives the map position and the edge flag.
    void setPosition(const ferun::core::Vector& gridPosition);
    const ferun::core::Vector& getGridPosition() const { return gridPosition; }
    // The column shifted by half the row: the tile's column in the map's axial coordinates.
    float getAxialColumn() const { return axialColumn; }
    const ferun::core::Vector& getPosition() const { return position; }
    bool isOnMapEdge() const { return onMapEdge; }

    // Asserts "(unsigned int) neighbor < neighbors.size()".
    Tile* getNeighbor(TileNeighbor neighbor) const;
    const std::vector<Tile*>& getNeighbors() const { return neighbors; }
    // Hex distance in steps. Inline and from each tile's kept axial column: the computer players
    // ask it millions of times a turn, in lines of fire and move scores.
    std::uint32_t getDistance(const Tile& other) const
    {
        if (&other == this) {
            return 0;
        }
        return countSteps(static_cast<std::int64_t>(other.axialColumn - axialColumn),
                          static_cast<std::int64_t>(other.gridPosition.y - gridPosition.y));
    }
    std::uint32_t getDistance(const ferun::core::Vector& gridPosition) const;
    // The hex distance between two grid positions.
    static std::uint32_t getDistance(const ferun::core::Vector& from, const ferun::core::Vector& to);
    std::uint32_t getDistanceToMapEdge() const;
    // The cached tiles within the range (0 to 8); asserts "neighborsInRange.size() > range".
    const std::vector<Tile*>& getNeighborsInRangeCached(std::uint32_t range) const;
    // The tiles within the range, in the order the breadth-first search found them, without
    // this tile and without edge tiles; those within the exclusion distance are left out.
    std::vector<Tile*> getTilesInRange(std::uint32_t range, std::uint32_t exclusion) const;
    // The same with a signed exclusion; a negative one appends this tile at the end.
    std::vector<Tile*> getTilesInRangeWithSelf(std::int32_t range, std::int32_t exclusion) const;
    // Scratch of one thread's range searches: a step per tile slot, valid where its stamp is
    // the current generation, so one allocation serves every search of a map.
    struct RangeSearch {
        std::vector<std::uint32_t> stamps;
        std::vector<std::int32_t> steps;
        std::vector<Tile*> found;
        std::uint32_t generation = 0;
    };
    // Only the tile manager's updateTiles calls these.
    void updateNeighbors();
    void updateNeighborsInRange(RangeSearch& search);
    // The breadth-first search for a range, into search.found.
    void searchTilesInRange(std::uint32_t range, RangeSearch& search) const;

    const std::string& getToken() const { return token; }
    void setToken(const std::string& next) { token = next; }
    // "(3, 5)" and "X3Y5".
    std::string getCoordinatesText() const;
    std::string getPositionKey() const;

    // -- Content --

    std::uint32_t getLevel() const { return level; }
    // Reported to the tile manager's copy of the levels.
    void setLevel(std::uint32_t next);
    const std::string& getLabel() const { return label; }
    // A new label gives the tile a new modifier stamp, as what a player may discover there changed.
    void setLabel(const std::string& next);
    std::int32_t getRiverInDirection() const { return riverInDirection; }
    std::int32_t getRiverOutDirection() const { return riverOutDirection; }
    void setRiverDirections(std::int32_t in, std::int32_t out)
    {
        riverInDirection = in;
        riverOutDirection = out;
    }
    bool isBlockingSight() const { return blocksSight; }

    const std::vector<Feature*>& getFeatures() const { return features; }
    void addFeature(Feature& feature);
    void removeFeature(Feature& feature);
    Feature* getFeature(const FeatureType& type) const;
    // Answers "none here" from the categories held without reading the features.
    Feature* getFeatureByCategory(FeatureCategory category) const;
    // Works the held categories and areas out anew from the features: a feature on the tile
    // that takes another type calls it.
    void onFeatureTypeChanged();
    Feature* getCityFeature() const { return cityFeature; }

    const std::vector<Building*>& getBuildings() const { return buildings; }
    void addBuilding(Building& building);
    void removeBuilding(Building& building);
    std::uint32_t getUsedBuildingSlots() const { return usedBuildingSlots; }

    City* getCity() const { return city; }
    // Asserts "!city || !this->city": a tile changes owner only through null.
    void setCity(City* next);
    Unit* getUnit() const { return unit; }
    void setUnit(Unit* next);
    action::Action* getAffectingAction() const { return affectingAction; }
    void setAffectingAction(action::Action* next);

    // The tile's BiomassOnConsume goes to the player's stock.
    void consumeBiomass(Player& player);

    // -- Attributes --

    // A yield kind on a tile with a deposit: the deposit alone. Otherwise every feature, the
    // tile's active traits for the parameters' player and the areas of the neighbours' features.
    void modify(Attribute& attribute, const ModifierParameters& parameters) const override;
    void modify(Attribute& attribute) const override;
    // The areas of this tile's feature types whose disc around this tile holds the target.
    void applyAreaModifiers(const Tile& target, Attribute& attribute, const ModifierParameters& parameters) const;
    // Whether this tile's fold of the attribute (modify) reads only the tile's features, their
    // types and its neighbours' features, which its modifier stamp follows: neither the tile nor
    // the features the fold reads carry traits (whose activity asks about players' upgrades), and
    // every modifier with an effect of the kind (or on the radius of an area that could reach the
    // tile) folds for anyone (Modifiers::foldsForAnyone). Such a fold gives the same figures for
    // whoever asks while the stamp stays.
    bool isFoldShared(const Attribute& attribute) const;
    // Passed on to the unit standing here; the tile is marked updated on additions and removals.
    void onTraitAdded(Trait& trait) override;
    void onTraitRemoved(Trait& trait) override;
    void processTrait(Trait& trait) override;

    std::uint32_t getBuildingSlots(Player* player) const;
    // The cost of entering the tile for the unit.
    double getMovementCost(Unit& unit) const;
    // An armed, known enemy stands next to the tile (a flyer heeds only flying enemies).
    bool isInEnemyZoneOfControl(const Unit& unit, const action::Action* action, bool checkVisibility,
                                bool controlledView) const;
    // The same for a mover of the player that heeds zones of control, once the caller has worked
    // out whether it flies: only the enemies the viewer sees count, unless the viewer is null.
    bool isInEnemyZoneOfControl(const Player& player, bool flying, const Player* viewer) const;
    // The unit standing next to a tile holds it in a zone of control for such a mover.
    static bool holdsZoneOfControl(const Unit& other, const Player& player, bool flying, const Player* viewer);

    // -- Scenery --

    // The decals, respectively the rocks, of the features' types merged in feature order: the
    // meshes of the last that has meshes, the material of the last that names one, the ranges
    // of the last that has a set at all.
    Decals getDecals() const;
    Rocks getRocks() const;
    // One looping sound per ambient layer (empty where no feature claims the layer): of the
    // features' types on a layer, the one of the highest priority.
    std::vector<std::string> getAmbientSounds() const;

    bool isExplorable() const;
    bool hasHighNeighbor() const;
    bool hasLowNeighbor() const;
    void getVisibilityFor(const Player& player, bool& visible, bool& explored, bool& nearExplored) const;

    // -- Yields, hints and site scores --

    // The yield hint of one kind: its percentage part and its flat part, each with the icon.
    std::string getAttributeHint(AttributeKind kind, const std::string& name, const std::string& suffix,
                                 const ModifierParameters& parameters, bool enabled) const;
    // Building slots, then every yield the player's faction uses.
    std::string getYieldText(Player& player, bool lineBreaks) const;
    // The hover text for the controlled player.
    std::string getHint() const;
    double getResourceYield(const Player& player) const;
    // With yields (by tile id, NaN where not yet known), each tile's yield is computed once for
    // a whole pass over many sites.
    double getCitySiteScore(Player& player, std::vector<double>* yields = nullptr) const;

    // -- Outposts --

    bool hasCapturableOutpost() const;
    Feature* getOutpost() const;
    // The owner of the outpost; null without one.
    Player* getPlayer() const;
    bool isOutpostCapturableBy(const Player& player) const;
    bool canCaptureOutpost(const Unit& unit) const;
    void capture(Player& player);
    void captureBy(Unit& unit);
    void processOutpostCapture();
    void onUnitEntered(Unit& unit);
    void onUnitLeft(Unit& unit);
    bool isAcquirableBy(const City& city) const;

    // -- Sight, reach and placement --

    void traceLineOfSight(const Tile& target, double range, bool& visible, bool& explored, const Unit* viewer,
                          const Unit* targetUnit) const;
    bool isInMeleeReach(const Tile& target, const Unit& attacker, const Unit* defender) const;
    bool isBlocked(bool pending) const;
    Tile* getBestTileToMoveTo(Unit& unit) const;
    // The nearest tile within the range, this one first, that the unit could stand on (ties go
    // to the lower tile id); none when every such tile is taken.
    Tile* getNearestFreeTile(const Unit& unit, std::uint32_t range) const;
    Unit* getAttackableUnit(const Player& player, bool controlledView) const;
    Unit* getCapturableUnit(const Player& player, bool controlledView) const;
    Unit* getAlliedUnit(const Player& player) const;
    bool hasEnemyUnit(const Player& player) const;

    // -- Save and transfer --

    // The tile's record of the world pass the serializer is in: traits first, then pass 1 the
    // place and description, pass 2 the action, features, city feature, city and buildings, pass
    // 4 the unit. Ids that resolve to nothing where something must stand (a feature, a
    // building) fail the packet.
    void serialize(ferun::core::Packet& packet) const;
    void deserialize(ferun::core::Packet& packet);

private:
    // The steps between two tiles from the differences of their axial columns and of their rows.
    static std::uint32_t countSteps(std::int64_t columns, std::int64_t rows)
    {
        if ((columns > 0 && rows > 0) || (columns < 0 && rows < 0)) {
            const std::int64_t sum = columns + rows;
            return static_cast<std::uint32_t>(sum < 0 ? -sum : sum);
        }
        const std::int64_t across = columns < 0 ? -columns : columns;
        const std::int64_t down = rows < 0 ? -rows : rows;
        return static_cast<std::uint32_t>(across > down ? across : down);
    }
    // The bit of a category in featureCategories; those outside 0 to 31 share the nearest end.
    static std::uint32_t categoryBit(FeatureCategory category);
    // What a feature of the type adds to the held categories and whether it has areas that
    // modify tiles.
    void holdFeatureType(const FeatureType& type);

    void removeCityFeatures();
    void destroyFeature(Feature& feature);

    action::Action* affectingAction = nullptr;
    bool blocksSight = false;
    bool onMapEdge = false;
    std::vector<Building*> buildings;
    Feature* cityFeature = nullptr;
    std::uint32_t usedBuildingSlots = 0;
    City* city = nullptr;
    ferun::core::Vector gridPosition{0.0f, 0.0f, 0.0f, 1.0f};
    // The column shifted by half the row, as the distance from the grid position works it out.
    float axialColumn = 0.0f;
    std::vector<Feature*> features;
    // A bit per category that some feature in features has: the questions asked of every
    // explored tile in every strategy pass are mostly answered "none here", and this answers them
    // without a read of each feature and its type. A feature joins and leaves features only
    // through addFeature, removeFeature and deserialize, which keep it exact.
    std::uint32_t featureCategories = 0;
    // Some feature in features has a type with an area that modifies tiles: kept with
    // featureCategories, so that the neighbours' modifier passes skip the tile without reading
    // its features when none has (as for most tiles).
    bool featureTileAreas = false;
    // Some feature in features has a type that can be explored, kept with featureCategories:
    // every pass of the computer players asks every tile whether it holds a feature still to
    // explore, and few tiles hold one of a type that can be.
    bool featureExplorableTypes = false;
    std::uint32_t level = 0;
    std::string label;
    std::vector<Tile*> neighbors;
    std::vector<std::vector<Tile*>> neighborsInRange;
    ferun::core::Vector position{0.0f, 0.0f, 0.0f, 1.0f};
    std::int32_t riverOutDirection = -1;
    std::int32_t riverInDirection = -1;
    std::string token;
    Unit* unit = nullptr;
};

} // namespace brennix::world
