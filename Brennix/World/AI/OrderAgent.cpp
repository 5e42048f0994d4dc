#include "Brennix/World/AI/OrderAgent.h"

#include "Brennix/World/AI/AI.h"
#include "Brennix/World/AI/PlayerStrategy.h"
#include "Brennix/World/AI/TileData.h"
#include "Brennix/World/Action/Action.h"
#include "Brennix/World/Action/Actions.h"
#include "Brennix/World/BuildingGroup.h"
#include "Brennix/World/City.h"
#include "Brennix/World/CityManager.h"
#include "Brennix/World/Item.h"
#include "Brennix/World/Items.h"
#include "Brennix/World/ModifierParameters.h"
#include "Brennix/World/Order.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Unit.h"
#include "Brennix/World/UnitManager.h"
#include "Brennix/World/World.h"
#include "Brennix/World/WorldParameters.h"
#include "Ferun/Core/Random.h"

#include <algorithm>
#include <cmath>

namespace brennix::world::ai {

namespace {

bool mayDecide(const Player* player) { return player != nullptr && player->isComputer() && player->canAct(); }

} // namespace

bool OrderAgent::isOffered(const action::Action& action)
{
    return action.isEnabled() && !action.isExhausted() && !action.isLimitReached() && action.isUnlocked();
}

void OrderAgent::addOrder(action::Action* action, const Tile* target)
{
    candidates.push_back(Candidate{0.0, action, target});
}

void OrderAgent::offer(Actor& actor)
{
    actor.setAIOrderScore(0.0);
    for (action::Action* action : actor.getActions().getActions()) {
        if (action != nullptr && isOffered(*action)) {
            action->addOrders(*this);
        }
    }
}

void OrderAgent::gather()
{
    World& world = getWorld();
    passSeed = getPassSeed();

    world.getUnitManager().forEach([this](Unit& unit) {
        if (unit.isDead()) {
            return;
        }
        const Player& player = unit.getPlayer();
        if (!mayDecide(&player)) {
            return;
        }
        // A unit busy building or training keeps at it; a capturable one is nobody's to move.
        if (const action::Action* current = unit.getCurrentOrder().findAction()) {
            if (current->getProductionCost(current->getModifierParameters()) > 0.0) {
                return;
            }
        }
        if (unit.isCapturable()) {
            return;
        }
        unit.setAIOrderScore(0.0);
        const double actionPoints = unit.getActionPoints();
        const double movement = std::max(0.0, std::round(unit.getMovement()));
        const bool acts = unit.getActionPointsMax() > 0.0;
        const auto offerFiltered = [&](const action::Actions& actions) {
            for (action::Action* action : actions.getActions()) {
                if (action == nullptr || !acts || !isOffered(*action)) {
                    continue;
                }
                if (actionPoints < action->getRequiredActionPoints(action->getModifierParameters()) ||
                    movement < action->getRequiredMovement()) {
                    continue;
                }
                action->addOrders(*this);
            }
        };
        offerFiltered(unit.getActions());
        for (const Item* item : unit.getItems().getSlots()) {
            if (item != nullptr) {
                offerFiltered(item->getActions());
            }
        }
    });

    world.getCityManager().forEach([this](City& city) {
        if (!mayDecide(city.findPlayer())) {
            return;
        }
        offer(city);
        for (BuildingGroup* group : city.getBuildingGroups()) {
            // A group with work queued finishes it first.
            if (group != nullptr && group->getOrders().empty()) {
                offer(*group);
            }
        }
    });

    world.getPlayerManager().forEach([this](Player& player) {
        if (mayDecide(&player)) {
            offer(player);
        }
    });
}

void OrderAgent::process(unsigned)
{
    for (;;) {
        std::size_t index = 0;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (next == candidates.size()) {
                return;
            }
            index = next++;
        }
        Candidate& candidate = candidates[index];
        // The scores' own draws (a wild creature's whim to attack) and the factor that breaks
        // near-ties come from the candidate's own seed, so a game replays whatever the worker.
        ferun::core::Random::seed(static_cast<std::uint32_t>(mixSeed(passSeed + index)));
        const double factor = ferun::core::Random::getReal(0.999, 1.0);
        const double score = factor * candidate.action->getScore(candidate.target);
        candidate.score = std::isfinite(score) && score > 0.0 ? score : 0.0;
    }
}

void OrderAgent::finish(unsigned thread)
{
    if (thread != 0) {
        return;
    }
    // Stable: equal scores stay in the order they were gathered, on every machine.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& left, const Candidate& right) { return left.score > right.score; });
}

namespace {

// The strategy's record of the tile a unit's move of this candidate is bound for; null for every
// other candidate.
TileData* findDestinationRecord(const OrderAgent::Candidate& candidate, Actor& actor)
{
    if (candidate.target == nullptr || !candidate.action->isMovementOrder() || dynamic_cast<Unit*>(&actor) == nullptr) {
        return nullptr;
    }
    PlayerStrategy& strategy = actor.getPlayer().getStrategy();
    return strategy.findTileData(*candidate.target) != nullptr ? &strategy.getTileData(*candidate.target) : nullptr;
}

} // namespace

void OrderAgent::apply()
{
    for (const Candidate& candidate : candidates) {
        Actor& actor = candidate.action->getActor();
        // A tile another unit was sent to earlier in this pass is taken: the unit's next best
        // candidate still has its chance.
        TileData* destination = findDestinationRecord(candidate, actor);
        if (destination != nullptr && destination->isClaimed(static_cast<const Unit&>(actor))) {
            continue;
        }
        if (actor.getAIOrderScore() >= candidate.score) {
            continue;
        }
        // Raised even when the best cannot be paid for: the actor waits rather than settling for
        // a worse order.
        actor.setAIOrderScore(candidate.score);
        if (!candidate.action->isAffordable()) {
            continue;
        }
        actor.cancelAllOrders();
        actor.enqueueOrder(Order(*candidate.action, const_cast<Tile*>(candidate.target)));
        // Claimed at once, not only at the next strategy pass, so no other unit of this pass is
        // sent to the same tile.
        if (destination != nullptr && destination->claimant == TileData::noClaimant) {
            destination->claimant = actor.getID();
        }
    }
}

void OrderAgent::reset()
{
    candidates.clear();
    next = 0;
}

} // namespace brennix::world::ai
