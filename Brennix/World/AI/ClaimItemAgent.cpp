#include "Brennix/World/AI/ClaimItemAgent.h"

#include "Brennix/World/Unit/Item.h"
#include "Brennix/World/Unit/Items.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/Unit.h"
#include "Ferun/Core/Random.h"

#include <algorithm>

namespace brennix::world::ai {

void ClaimItemAgent::processPlayer(unsigned, Player& player)
{
    std::vector<Item*> items = player.getUnclaimedItems();
    std::vector<Unit*> heroes = player.getHeroes();
    while (!items.empty() && !heroes.empty()) {
        const std::size_t index = ferun::core::Random::getInt(std::size_t{0}, heroes.size() - 1);
        if (!heroes[index]->getItems().hasFreeSlot()) {
            heroes[index] = heroes.back();
            heroes.pop_back();
            continue;
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            pending.emplace_back(heroes[index], items.back());
        }
        items.pop_back();
    }
}

void ClaimItemAgent::apply()
{
    std::stable_sort(pending.begin(), pending.end(),
                     [](const auto& left, const auto& right) { return left.second->getID() < right.second->getID(); });
    for (const auto& [hero, item] : pending) {
        // Items given earlier in this pass may have filled the hero's slots: such an item stays
        // unclaimed for the next pass.
        if (hero->getItems().hasFreeSlot()) {
            hero->addItem(*item);
        }
    }
    pending.clear();
}

void ClaimItemAgent::reset()
{
    PlayerAgent::reset();
    pending.clear();
}

} // namespace brennix::world::ai
