#pragma once

#include "Ferun/Core/Entity.h"
#include "Ferun/Core/Vector.h"
#include "Ferun/Scene/Container.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace brennix::world {
class Tile;
class Unit;
} // namespace brennix::world

namespace brennix::scene::unit {

class Unit;
class UnitScene;

// The scene node of one world unit: one member model per squad member, alive as the unit's
// hitpoints say, laid out in formation around the unit's tile, hung on the scene tile under its
// centre and shown when the controlled player may see it. Each begun order resets every member's
// state machine and hands it the action; for a timed action on an authoritative world it tells
// the world once every member finished its visuals.
class UnitGroup : public ferun::scene::Container, public ferun::core::Entity {
public:
    // Builds the members (the unit type's model must exist, else "model"), arranges and places
    // them, and shows the current order.
    UnitGroup(UnitScene& scene, world::Unit& unit);
    ~UnitGroup() override;

    // Rebuilds and animates the group for the world unit's current order.
    void refreshOrder();
    void setAliveCount(std::int32_t count);
    void arrange();
    // n formation slots (x along the facing, y across it), drawn from the calling thread's
    // generator; the first row is the front one.
    std::vector<ferun::core::Vector> computeFormation(std::int32_t count) const;
    void placeMembers();
    ferun::core::Vector getCenter() const;
    void updateTile();
    void updateVisibility();
    void refreshWeapons();
    void refreshMembers();
    // The first request after refreshOrder queues the unit's overlay update; later ones do not.
    void requestOverlayUpdate();
    bool isFirstActingMember(const Unit& member);

    // Left out of the frame while its tile is out of view, unless a timed action is shown.
    void walkUpdate(ferun::scene::UpdateWalk& walk) override;
    // Follows the centre to its tile, refreshes its visibility and ends the world's wait.
    void update(double frameTime) override;

    world::Unit& getUnit() const { return unit; }
    const std::vector<std::unique_ptr<Unit>>& getMembers() const { return members; }
    std::int32_t getAliveCount() const { return aliveCount; }
    bool isWaitingForAnimation() const { return waitingForAnimation; }
    // The unit's current order is a timed one (a walk, a fight, a death) and some member has not
    // finished its visual states yet: the order is still being shown.
    bool isShowingTimedOrder() const;
    const world::Tile* getTile() const { return tile; }

private:
    // False when the member could not be built (its model names what its mesh lacks): the
    // error is logged once for the type, and the group shows no member from then on.
    bool addMember(bool alive);

    bool waitingForAnimation = false;
    ferun::core::Vector direction;
    const Unit* firstActingMember = nullptr;
    std::int32_t aliveCount = 0;
    std::vector<std::unique_ptr<Unit>> members;
    std::mutex mutex;
    bool overlayRequested = false;
    // A member failed to build: the unit is shown without visuals.
    bool unbuildable = false;
    UnitScene& scene;
    const world::Tile* tile = nullptr;
    world::Unit& unit;
};

} // namespace brennix::scene::unit
