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
        Player* player = nullptr;
        std::size_t index = 0;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (next >= players.size()) {
                return;
            }
            index = next++;
            player = players[index];
        }
        seedForItem(index);
        processPlayer(thread, *player);
    }
}

void PlayerAgent::reset()
{
    players.clear();
    next = 0;
}

} // namespace brennix::world::ai
