#include "Brennix/Scene/Unit/UnitGroupManager.h"

#include "Brennix/Scene/Unit/UnitFactory.h"
#include "Brennix/Scene/Unit/UnitScene.h"
#include "Brennix/Scene/Unit/Unit.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/World.h"

namespace brennix::scene::unit {

UnitGroupManager::UnitGroupManager(UnitScene& scene)
    : scene(scene), unitFactory(std::make_unique<UnitFactory>(scene))
{
    scene.getWorld().getUnitManager().getListeners().add(*this);
}

UnitGroupManager::~UnitGroupManager()
{
    // The groups' members reach the factory's scene while they go: the groups go first.
    clear();
    unitFactory.reset();
}

void UnitGroupManager::clear()
{
    {
        const std::lock_guard<std::mutex> lock(mutex);
        pendingOverlayUpdates.clear();
    }
    for (UnitGroup* group : getAll()) {
        if (group != nullptr) {
            remove(group->getID());
        }
    }
}

void UnitGroupManager::onMessage(const world::UnitAddedMessage& message)
{
    add(std::make_unique<UnitGroup>(scene, message.getEntity()));
}

void UnitGroupManager::onMessage(const world::UnitOrderBegunMessage& message)
{
    get(message.getEntity().getID()).refreshOrder();
}

void UnitGroupManager::onMessage(const world::UnitRemovedMessage& message)
{
    world::Unit& unit = message.getEntity();
    {
        // A request of this frame must not outlive the unit it names.
        const std::lock_guard<std::mutex> lock(mutex);
        std::erase(pendingOverlayUpdates, &unit);
    }
    // The slot is emptied before the group and its members' states go.
    std::unique_ptr<UnitGroup> group = remove(unit.getID());
    group.reset();
}

void UnitGroupManager::onMessage(const world::UnitPlayerUpdatedMessage& message)
{
    get(message.getEntity().getID()).refreshMembers();
}

void UnitGroupManager::onMessage(const world::UnitUpgradeAddedMessage& message)
{
    get(message.getEntity().getID()).refreshWeapons();
}

void UnitGroupManager::queueOverlayUpdate(world::Unit& unit)
{
    const std::lock_guard<std::mutex> lock(mutex);
    pendingOverlayUpdates.push_back(&unit);
}

void UnitGroupManager::sendOverlayUpdates()
{
    std::vector<world::Unit*> pending;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        pending.swap(pendingOverlayUpdates);
    }
    world::World& world = scene.getWorld();
    for (world::Unit* unit : pending) {
        world.getUnitManager().getListeners().send(world::UnitOverlayUpdatedMessage(*unit, world));
    }
}

} // namespace brennix::scene::unit
