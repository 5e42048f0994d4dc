#include "Brennix/Scene/Effect/MemberWork.h"

#include "Brennix/Scene/Unit/Unit.h"
#include "Brennix/Scene/Unit/UnitGroup.h"
#include "Brennix/Scene/Unit/UnitGroupManager.h"
#include "Brennix/Scene/Unit/UnitScene.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Unit.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/UpdateQueueManager.h"
#include "Ferun/Scene/Scene.h"

#include <memory>

namespace brennix::scene::effect {

namespace {

std::uint32_t getUnitID(const world::Tile& tile)
{
    FERUN_ASSERT_MSG(tile.getUnit(), tile.getCoordinatesText());
    return tile.getUnit()->getID();
}

} // namespace

MemberWork::MemberWork(const unit::UnitScene& scene, const world::Tile& tile)
    : ferun::scene::Container(&scene.getComponentScene()), scene(scene), unitID(getUnitID(tile))
{
    clearUpdateQueues();
    addUpdateQueue(scene.getComponentScene().getUpdateQueueManager().get("Serial"));
    scene.addComponent(tile, *this, 3, false);
}

void MemberWork::update(double frameTime)
{
    static_cast<void>(frameTime);
    if (done) {
        return;
    }
    done = true;
    // The unit may have died and gone since the state began.
    unit::UnitGroup* group = scene.getUnitGroupManager().find(unitID);
    if (group == nullptr) {
        return;
    }
    for (const std::unique_ptr<unit::Unit>& member : group->getMembers()) {
        const unit::Unit::Lock lock(member.get());
        try {
            work(*member);
        } catch (const std::exception& error) {
            // A member without a centre to show it on goes without; the others still show it.
            FERUN_LOG_WARNING("Effect on " + member->getUnit().getName() + " left out: " + error.what());
        }
    }
}

} // namespace brennix::scene::effect
