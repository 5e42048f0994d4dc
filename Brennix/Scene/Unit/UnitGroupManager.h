#pragma once

#include "Brennix/Scene/Unit/UnitGroup.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitListener.h"
#include "Ferun/Core/EntityManager.h"

#include <memory>
#include <mutex>
#include <vector>

namespace brennix::scene::unit {

class UnitFactory;
class UnitScene;

// Keeps one scene group per world unit in step with the world's unit messages: it is the only
// writer of the scene's groups. It relays the overlay requests the visual states make on the
// update threads back to the main thread, once a frame, in the order they came.
class UnitGroupManager : public ferun::core::EntityManager<UnitGroup>, public world::UnitListener {
public:
    // Registers with the world's unit manager.
    explicit UnitGroupManager(UnitScene& scene);
    ~UnitGroupManager() override;

    void onMessage(const world::UnitAddedMessage& message) override;
    // "Entity does not exist." for a unit without a group.
    void onMessage(const world::UnitOrderBegunMessage& message) override;
    // A unit without a group is let go silently.
    void onMessage(const world::UnitRemovedMessage& message) override;
    void onMessage(const world::UnitPlayerUpdatedMessage& message) override;
    void onMessage(const world::UnitUpgradeAddedMessage& message) override;

    // From any thread.
    void queueOverlayUpdate(world::Unit& unit);
    // Main thread, after the update queues: one UnitOverlayUpdatedMessage per queued request.
    void sendOverlayUpdates();

    // Destroys every group, as their units' removal would: the world announces its units anew.
    void clear();

    UnitFactory& getUnitFactory() const { return *unitFactory; }

private:
    std::mutex mutex;
    UnitScene& scene;
    std::unique_ptr<UnitFactory> unitFactory;
    std::vector<world::Unit*> pendingOverlayUpdates;
};

} // namespace brennix::scene::unit
