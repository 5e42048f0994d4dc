#pragma once

#include "Brennix/World/Actor.h"
#include "Brennix/World/Attributable.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace brennix::world {

class Tile;
class UnitType;
class Weapon;

// A unit on the map. Here what the map's rules ask of it: where it stands and what carries it,
// its hitpoints, movement and action points, its traits and weapons, its modifier pass, and the
// tests of entering a tile, boarding, capturing and attacking. Its orders, combat, experience,
// morale, items, hints and packet form join with the units.
class Unit : public Actor, public Attributable {
public:
    // A unit of the type for the player with full hitpoints and movement, on no tile.
    Unit(World& world, const UnitType* type, Player* player);
    ~Unit() override;

    // Sends UnitUpdatedMessage when the unit manager holds this very unit under its id; a copy
    // keeps its flag.
    void onUpdated() override;
    // Queued orders begin only in the turn they were given or re-stamped.
    bool beginsQueuedOrdersInAnyTurn() const override { return false; }
    void onExecuteOrder(const Order& order) override;
    void onOrderBegun() override;
    void onOrderCanceled(const Order& order) override;
    void onOrderEnded() override;
    void onOrderEnqueued(const Order& order) override;

    // The type's modifiers, then the type modifiers of the active traits for the unit's player.
    void modify(Attribute& attribute, const ModifierParameters& parameters) const override;
    void modify(Attribute& attribute) const override;

    // Asserts "type".
    const UnitType& getType() const;
    const UnitType* findType() const;

    // The tile the unit stands on (a carried unit stands on its transport's); asserts "tile".
    Tile& getTile() const;
    Tile* findTile() const { return tile; }
    // On an authoritative world moves the unit and its cargo and marks it updated; on a replica
    // only stores the tile. The tile's own occupant is the caller's business.
    void setTile(Tile* next);
    Tile* getHomeTile() const { return homeTile; }
    void setHomeTile(Tile* next) { homeTile = next; }

    // The tile's hooks of arrival and departure.
    void onTileEntered(Tile& tile);
    void onTileLeft(Tile& tile);

    double getHitpoints() const { return hitpoints; }
    void setHitpoints(double next) { hitpoints = next; }
    double getHitpointsMax() const;
    bool isDead() const { return hitpoints <= 0.0; }
    // Remaining movement, rounded and floored at 0.
    double getMovement() const;
    double getMovementMax() const;
    void setMovement(double next) { movement = next; }
    double getActionPoints() const { return actionPoints; }
    void setActionPoints(double next) { actionPoints = next; }

    // The cargo slots the unit takes on a transport, and the transport's free ones.
    std::uint32_t getCargoSlotsRequired() const;
    std::uint32_t getFreeCargoSlots() const;
    Unit* getTransport() const { return transport; }
    const std::vector<Unit*>& getCargo() const { return cargo; }
    // Boards the transport (its first free slot) and stands on its tile.
    void embark(Unit& transport);
    void disembark(Unit& transport);

    std::vector<std::unique_ptr<Weapon>>& getWeapons() { return weapons; }
    const std::vector<std::unique_ptr<Weapon>>& getWeapons() const { return weapons; }
    Weapon& addWeapon(std::unique_ptr<Weapon> weapon);
    bool hasEnabledWeapon() const;
    bool hasMeleeWeapon() const;
    // The largest maximum and the smallest minimum range of the weapons; 0 without weapons.
    std::uint32_t getRangeMax() const;
    std::uint32_t getRangeMin() const;

    // The actor's action list has no move action.
    bool isImmobile() const;
    bool isMobile() const { return mobile; }
    void setMobile(bool next) { mobile = next; }

    // The unit's tile is visible to the player, or the unit cannot move and its tile is explored.
    bool isKnownTo(const Player& player) const;
    bool isAttackableBy(const Player& player, bool controlledView) const;
    bool isCapturableBy(const Player& player, bool controlledView) const;
    bool canEnter(const Tile& tile, bool respectVisibility, bool allowBoarding, bool controlledView) const;
    bool canEmbark(const Unit& transport) const;
    bool canCaptureUnit(const Tile& from, const Unit* target, const Tile& targetTile) const;
    bool canAttack(const Tile& from, const Unit* target, const Tile& targetTile, bool meleeOnly,
                   bool requireVisible) const;
    double getExpectedDamage(const Tile& from, const Unit& target, const Tile& targetTile, bool controlledView) const;

    bool hasTrait(const std::string& name) const;

private:
    bool isRegistered() const;

    double actionPoints = 1.0;
    std::vector<Unit*> cargo;
    double hitpoints;
    Tile* homeTile = nullptr;
    bool mobile = true;
    double movement;
    Tile* tile = nullptr;
    Unit* transport = nullptr;
    std::vector<std::unique_ptr<Weapon>> weapons;
};

} // namespace brennix::world
