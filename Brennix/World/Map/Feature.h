#pragma once

#include "Brennix/World/Type/Attribute/Attributable.h"
#include "Brennix/World/Type/Payable.h"
#include "Brennix/World/Entity/Entity.h"
#include "Brennix/World/Type/Trait/Traitable.h"

#include <cstdint>
#include <string>

namespace ferun::core {
class Packet;
}

namespace brennix::world {

class FeatureType;
class Player;
class Tile;
class Unit;

// One feature on one tile: a forest, a ruin, an outpost, a resource deposit. It belongs to a
// player or to none (the source of its type's innate traits), may last a number of turns, may be
// explored by units (then it vanishes or cools down), takes part in its tile's modifier pass and
// reports what a deposit yields to the owner of the tile's outpost.
class Feature : public Entity, public Attributable, public Payable, public Traitable {
public:
    // Placed on the tile: it takes its type's traits and joins the tile's list. Its creator adds
    // it to the feature manager.
    Feature(Tile& tile, const FeatureType& type, Player* player);
    // A feature on no tile, to be read from a stream or shown as a preview.
    explicit Feature(World& world);
    // Takes it off its tile.
    ~Feature() override;

    // Sends FeatureUpdatedMessage while the world is live and the manager holds the feature.
    void onUpdated() override;

    // The type's modifiers, then those of the active traits for the parameters' player.
    void modify(Attribute& attribute, const ModifierParameters& parameters) const override;
    void modify(Attribute& attribute) const override;
    // Its costs and upkeep are its own attributes.
    const Attributable& getAttributable(const ModifierParameters& parameters) const override;
    // Without a player nothing counts; else a trait counts unless it needs an upgrade the
    // player has not researched.
    bool isTraitActive(const Trait& trait) const override;
    // Passed on to the tile (and from there to its unit). Asserts "tile".
    void processTrait(Trait& trait) override;

    // For a detached feature: its type and player, with the type's traits.
    void setType(const FeatureType* type, Player* player);
    // The old player's traits now come from the new one.
    void setPlayer(Player* player);
    void setTile(Tile* next) { tile = next; }
    void setDuration(double next) { duration = next; }

    // Each asserts the member ("tile", "type").
    Tile& getTile() const;
    const FeatureType& getType() const;
    Tile* findTile() const { return tile; }
    const FeatureType* findType() const { return type; }
    Player* getPlayer() const { return player; }

    bool isExplorable() const;
    bool canBeExploredBy(const Unit& unit) const;
    // Explores the feature with the unit. When the type removes explored features, the feature
    // leaves the manager, is announced and destroyed before this returns: the caller must not
    // touch it afterwards.
    void explore(Unit& unit);

    // The feature's step of its player's turn: deposit reports, ageing (a feature whose time is
    // up queues itself for removal), the exploration cool-down.
    void processTurn();
    // What a deposit yields, per resource its outpost owner's faction uses: a notification for
    // the owner per resource whose flat amount is not 0. Nothing is paid here.
    void sendResourcesGainedMessages();
    // One resource's report; asserts "tile" and "tile->getPlayer()".
    void sendResourcesGainedMessage(AttributeKind kind, const std::string& resource, bool used);

    double getDuration() const { return duration; }
    std::uint32_t getAge() const { return age; }
    bool isExplored() const { return explored; }
    double getExploreCooldown() const { return exploreCooldown; }
    void setExplored(double cooldown)
    {
        explored = true;
        exploreCooldown = cooldown;
    }

    // The feature's record of the world pass the world's serializer is in: its traits, then in
    // the first pass duration, cool-down (streams of "1.6.0" on), explored, the low byte of the
    // age and the type's name; in the second its player and tile ids. A type name the data do
    // not hold leaves the feature without a type, which the reading world refuses.
    void serialize(ferun::core::Packet& packet) const;
    void deserialize(ferun::core::Packet& packet);

private:
    double duration = 0.0;
    double exploreCooldown = 0.0;
    bool explored = false;
    Player* player = nullptr;
    std::uint32_t age = 0;
    Tile* tile = nullptr;
    const FeatureType* type = nullptr;
};

} // namespace brennix::world
