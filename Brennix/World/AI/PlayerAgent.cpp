#include "Brennix/World/AI/PlayerAgent.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/World.h"

namespace brennix::world::ai {

void PlayerAgent::gather()
{
    getWorld().getPlayerManager().forEach([this](Player& player) {
        if (player.isComputer() && player.canAct()) {
            players.push_back(&player);
        }
    });
}

void PlayerAgent::process(unsigned thread)
{
    for (;;) {
        const std::size_t index = next.fetch_add(1, std::memory_order_relaxed);
        if (index >= players.size()) {
            return;
        }
        Player* player = players[index];
        seedForItem(index);
        processPlayer(thread, *player);
    }
}

void PlayerAgent::reset()
{
    players.clear();
    next.store(0, std::memory_order_relaxed);
}

} // namespace brennix::world::ai
