#include "Brennix/GUI/Tip/Quests.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/Quest/Quests.h"
#include "Brennix/World/World.h"

namespace bw = brennix::world;

namespace brennix::gui::tip {

ferun::gui::Component* Quests::getTargetComponent(const world::SelectionController&) const
{
    return findHUDMember("questList");
}

bool Quests::isApplicable() const
{
    const bw::Player* player = getWorld().findControlledPlayer();
    return player != nullptr && !player->getQuests().getActiveQuests().empty();
}

} // namespace brennix::gui::tip
