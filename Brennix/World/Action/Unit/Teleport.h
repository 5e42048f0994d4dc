#pragma once

#include "Brennix/World/Action/Unit/UnitAction.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace brennix::world::action {

// Lifts the unit off its tile and puts it down on a far tile in one step, with every allied unit
// within a radius of it, each keeping its place in the formation. The kinds below only narrow
// where it may go or what it costs.
class Teleport : public UnitAction {
public:
    struct Data {
        // Allies within this many tiles go along.
        std::uint32_t radius = 0;
    };

    explicit Teleport(World& world);
    Teleport(const Teleport& other);
    ~Teleport() override;

    // "radius"; the rest to the unit action's reader.
    void deserializeNode(const Node& node) override;
    std::uint32_t getRadius() const { return typeData->radius; }

    // The player's visible tiles.
    std::vector<Tile*> getTargetTiles() const override;
    bool isAvailable() const override { return false; }
    // A visible tile other than the unit's own that the unit can enter, in no city of a
    // non-allied player. Asserts "targetTile".
    bool isValid(const Tile* targetTile) const override;
    // No tile within the radius of the unit or of the target is blocked or busy. Asserts
    // "targetTile".
    bool canBegin(const Tile* targetTile) const override;
    // Plans every move against the world as it stands, checks that every unit that goes along
    // can be made to endure, then moves them all between the begin and end targets' areas.
    void begin() override;
    // The moved units enter their tiles; the order ends.
    void end() override;

    // The tiles the scene animates the unit along.
    virtual void setLastPath(Unit& unit, Tile& from, Tile& to) const;
    // Where a unit on the tile lands: the same hex offset from the target as from the unit.
    // Null off the map.
    static Tile* getFormationTile(const Tile& origin, const Tile& target, const Tile& member);
    // The units that would go and where, in the range query's order.
    std::vector<std::pair<Tile*, Tile*>> planMoves(Tile& target) const;

protected:
    void moveUnit(Tile& from, Tile& to);

private:
    std::shared_ptr<Data> typeData;
};

class Skeddo : public Teleport {
public:
    using Teleport::Teleport;
};
class DimensionalKey : public Teleport {
public:
    using Teleport::Teleport;
};
class GateOfInfinity : public Teleport {
public:
    using Teleport::Teleport;
};
class HuntersFromHyperspace : public Teleport {
public:
    using Teleport::Teleport;
};

// To a tile next to an allied gate unit, seen or not.
class DimensionalCorridor : public Teleport {
public:
    using Teleport::Teleport;
    bool isValid(const Tile* targetTile) const override;
};

// From an allied city of a faction with requisitions, free next to a beacon.
class OrbitalDeployment : public Teleport {
public:
    using Teleport::Teleport;
    using UnitAction::getConsumedActionPoints;
    double getConsumedActionPoints(const ModifierParameters& parameters) const override;
    bool isUsable() const override;
};

// Between two portals: both the unit's tile and the target need an allied portal next to them.
class Tunnel : public Teleport {
public:
    using Teleport::Teleport;
    // The first tile next to the tile whose allied unit is a portal of the kind; null when none.
    virtual Tile* getPortalTile(const Tile& tile) const = 0;
    bool isUsable() const override;
    bool isValid(const Tile* targetTile) const override;
    // From, the portal next to it, the portal next to the target, the target; a missing portal
    // is replaced by the tile at its end of the tunnel.
    void setLastPath(Unit& unit, Tile& from, Tile& to) const override;

protected:
    // Whether the unit on a tile next to the tile is an allied portal of the kind.
    template <typename Rule>
    Tile* findPortal(const Tile& tile, Rule&& isPortal) const;
};

class SubterraneanAssault : public Tunnel {
public:
    using Tunnel::Tunnel;
    Tile* getPortalTile(const Tile& tile) const override;
};

class LumveyTravel : public Tunnel {
public:
    using Tunnel::Tunnel;
    Tile* getPortalTile(const Tile& tile) const override;
};

} // namespace brennix::world::action
