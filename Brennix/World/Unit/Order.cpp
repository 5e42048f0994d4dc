#include "Brennix/World/Unit/Order.h"

#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Exception.h"

namespace brennix::world {

std::atomic<std::uint32_t> Order::lastID{0};

Order::Order(action::Action& action, Tile* target) : action(&action), target(target)
{
    World& world = action.getWorld();
    if (isWorldAuthoritative(world)) {
        id = ++lastID;
    }
    turnGroup = currentTurnGroupOf(world);
    turn = static_cast<std::int32_t>(worldParametersOf(world).getTurn());
}

action::Action& Order::getAction() const
{
    FERUN_ASSERT(action);
    return *action;
}

} // namespace brennix::world
