#pragma once

#include "Brennix/World/Type/Attribute/Attributable.h"
#include "Brennix/World/Type/Payable.h"
#include "Brennix/World/Entity/Entity.h"
#include "Brennix/World/Type/Hint/Hintable.h"
#include "Ferun/Core/Serializable.h"

#include <cstdint>
#include <memory>

namespace brennix::world {

class BuildingGroup;
class BuildingType;
class City;
class ModifierParameters;
class Player;
class Traitable;
class Tile;
namespace resource {
class BuildingResources;
}

// One structure of a building type on a tile of a city. Not an actor: its group acts for it. It
// takes building slots on its tile, requires people of its city while it is constructed and
// enabled, and yields what its modifiers give, scaled down when its city has fewer people than
// its active buildings require.
class Building : public Entity,
                 public Attributable,
                 public Payable,
                 public Hintable,
                 public ferun::core::Serializable {
public:
    // For a city of a player: the tile takes the building (and its slots) at once; the caller
    // adds it to the city. Asserts "player" for a city without one.
    Building(const BuildingType& type, Tile& tile, City& city, bool constructed);
    // For loading and previews: constructed, enabled, linked to nothing but the player, if any.
    explicit Building(World& world, Player* player = nullptr);
    Building(const Building&) = delete;
    Building& operator=(const Building&) = delete;
    // In a live world outside a temporary scope: a construction aimed at it ends, and it leaves
    // its city, group and tile.
    ~Building() override;

    // A preview inside a temporary scope: the tile is not told.
    void setPreview(const BuildingType& nextType, Tile& nextTile, City& nextCity);

    // Asserting accessors: "city", "player", "type".
    City& getCity() const;
    City* findCity() const { return city; }
    void setCity(City* next) { city = next; }
    Player& getPlayer() const;
    Player* findPlayer() const { return player; }
    // The tile it stands on; null before it is placed.
    Tile* getTile() const { return tile; }
    Tile* findTile() const { return tile; }
    void setTile(Tile* next) { tile = next; }
    const BuildingType& getType() const;
    const BuildingType* findType() const { return type; }
    void setType(const BuildingType* next) { type = next; }

    BuildingGroup* getGroup() const { return group; }
    void setGroup(BuildingGroup* next) { group = next; }
    BuildingGroup* getConstructingGroup() const { return constructingGroup; }
    void setConstructingGroup(BuildingGroup* next) { constructingGroup = next; }
    bool isConstructed() const { return constructed; }
    void setConstructed(bool next) { constructed = next; }
    bool isEnabled() const { return enabled; }
    void setEnabled(bool next) { enabled = next; }
    // Constructed and enabled: only active buildings produce.
    bool isActive() const { return constructed && enabled; }

    // 0 unless active; else its PopulationRequired, truncated.
    std::int32_t getPopulationRequired() const;
    // Its SlotsRequired, truncated and never below 0. A building without a type (a stand-in
    // that an effect or a test places) takes the slots set for it.
    std::uint32_t getSlotsRequired() const;
    void setSlotsRequired(std::uint32_t next) { slotsRequired = next; }

    resource::BuildingResources& getResources() const { return *resources; }

    // Sends BuildingUpdatedMessage in a live world when the manager holds this very building.
    void onUpdated() override;

    // The type's modifiers, the active traits of its group, its city's, then population supply:
    // a yield of an active building that requires people is scaled by population / required
    // when its city has fewer people than its buildings require.
    void modify(Attribute& attribute, const ModifierParameters& parameters) const override;
    void modify(Attribute& attribute) const override;

    std::string getName() const override;
    std::string getDescription() const override;
    std::string getFlavor() const override;
    std::string getCost() const override;
    // Its costs and upkeep are its own attributes.
    const Attributable& getAttributable(const ModifierParameters& parameters) const override;
    std::string getUpkeep() const override;
    std::string getProperties() const override;
    // The positive yields under a heading.
    std::string getAttributesHint() const;
    // One line per trait of the holder that shows on this building: the group's own traits and
    // those meant for buildings, visible, active and applying under the parameters (or always
    // shown). A preview lists every trait of the holder that passes.
    std::string getTraitsHint(const Traitable& holder, const ModifierParameters& parameters) const;

    // Pass 1 type name, enabled and constructed; pass 2 group, city, constructing group, player
    // and tile ids. Reading checks every id before it links anything.
    void serialize(ferun::core::Packet& packet) const override;
    void deserialize(ferun::core::Packet& packet) override;
    using ferun::core::Serializable::deserialize;

private:
    BuildingGroup* group = nullptr;
    City* city = nullptr;
    bool constructed = true;
    BuildingGroup* constructingGroup = nullptr;
    bool enabled = true;
    Player* player = nullptr;
    std::unique_ptr<resource::BuildingResources> resources;
    std::uint32_t slotsRequired = 1;
    Tile* tile = nullptr;
    const BuildingType* type = nullptr;
};

} // namespace brennix::world
