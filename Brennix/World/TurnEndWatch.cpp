#include "Brennix/World/TurnEndWatch.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/ActorType.h"
#include "Brennix/World/City/BuildingGroupManager.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Logger.h"

namespace brennix::world {

namespace {

TurnEndWatch::BusyActor describeActor(const char* kind, const Actor& actor, bool typed)
{
    TurnEndWatch::BusyActor busy;
    busy.kind = kind;
    busy.id = actor.getID();
    if (typed && actor.findActorType() != nullptr) {
        busy.type = actor.findActorType()->getName();
    }
    if (const Player* owner = actor.findOwner()) {
        busy.owner = "player " + std::to_string(owner->getID()) + " \"" + owner->getName() + "\"";
    } else {
        busy.owner = "nobody";
    }
    const action::Action* action = actor.getCurrentOrder().action;
    busy.order = action != nullptr ? action->getData().getName() : "none";
    return busy;
}

// The kinds of actor the end of a turn waits on, in the order it asks them.
struct ActorKind {
    const char* name;
    bool typed;
};
constexpr ActorKind actorKinds[] = {{"building group", true}, {"city", true}, {"player", false}, {"unit", true}};

// Calls visit(kindIndex, actor) for every busy actor, in the order of actorKinds, each in id order.
template <typename Visit>
void forEachBusyActor(const World& world, Visit&& visit)
{
    const auto busyOnly = [&visit](std::uint8_t kind) {
        return [&visit, kind](const Actor& actor) {
            if (actor.isBusy()) {
                visit(kind, actor);
            }
        };
    };
    world.getBuildingGroupManager().forEach(busyOnly(0));
    world.getCityManager().forEach(busyOnly(1));
    world.getPlayerManager().forEach(busyOnly(2));
    world.getUnitManager().forEach(busyOnly(3));
}

} // namespace

std::vector<TurnEndWatch::BusyActor> TurnEndWatch::findBusyActors(const World& world)
{
    std::vector<BusyActor> busy;
    forEachBusyActor(world, [&busy](std::uint8_t kind, const Actor& actor) {
        busy.push_back(describeActor(actorKinds[kind].name, actor, actorKinds[kind].typed));
    });
    return busy;
}

std::string TurnEndWatch::describe(const std::vector<BusyActor>& actors)
{
    if (actors.empty()) {
        return "nobody";
    }
    std::string text;
    for (const BusyActor& actor : actors) {
        if (!text.empty()) {
            text += ", ";
        }
        text += actor.kind + " " + std::to_string(actor.id);
        if (!actor.type.empty()) {
            text += " " + actor.type;
        }
        text += " of " + actor.owner + " on " + actor.order;
    }
    return text;
}

void TurnEndWatch::observeBusy(const World& world)
{
    const double elapsed = unobserved;
    unobserved = 0.0;
    std::map<std::pair<std::uint8_t, std::uint32_t>, double> next;
    std::vector<BusyActor> overdue;
    forEachBusyActor(world, [&](std::uint8_t kind, const Actor& actor) {
        const std::pair<std::uint8_t, std::uint32_t> key{kind, actor.getID()};
        const auto found = waits.find(key);
        const double waited = (found != waits.end() ? found->second : 0.0) + elapsed;
        next.emplace_hint(next.end(), key, waited);
        if (waited >= warningDelay && !warned) {
            overdue.push_back(describeActor(actorKinds[kind].name, actor, actorKinds[kind].typed));
        }
    });
    waits.swap(next);
    if (warned || overdue.empty()) {
        return;
    }
    warned = true;
    const parameter::WorldParameters& parameters = world.getWorldParameters();
    FERUN_LOG_WARNING("The end of turn " + std::to_string(parameters.getTurn()) + "." +
                      std::to_string(world.getPlayerManager().getCurrentTurnGroup()) + " has waited " +
                      std::to_string(static_cast<int>(warningDelay)) + " s of frames on busy actors: " + describe(overdue));
}

void TurnEndWatch::reset()
{
    waits.clear();
    unobserved = 0.0;
    warned = false;
}

} // namespace brennix::world
