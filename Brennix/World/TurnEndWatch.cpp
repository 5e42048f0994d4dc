#include "Brennix/World/TurnEndWatch.h"
#include "Brennix/World/Action/Action.h"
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

} // namespace

std::vector<TurnEndWatch::BusyActor> TurnEndWatch::findBusyActors(const World& world)
{
    std::vector<BusyActor> busy;
    const auto collect = [&busy](const char* kind, bool typed) {
        return [&busy, kind, typed](const Actor& actor) {
            if (actor.isBusy()) {
                busy.push_back(describeActor(kind, actor, typed));
            }
        };
    };
    world.getBuildingGroupManager().forEach(collect("building group", true));
    world.getCityManager().forEach(collect("city", true));
    world.getPlayerManager().forEach(collect("player", false));
    world.getUnitManager().forEach(collect("unit", true));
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
    const std::vector<BusyActor> busy = findBusyActors(world);
    std::map<std::pair<std::string, std::uint32_t>, double> next;
    std::vector<BusyActor> overdue;
    for (const BusyActor& actor : busy) {
        const std::pair<std::string, std::uint32_t> key{actor.kind, actor.id};
        const auto found = waits.find(key);
        const double waited = (found != waits.end() ? found->second : 0.0) + elapsed;
        next[key] = waited;
        if (waited >= warningDelay) {
            overdue.push_back(actor);
        }
    }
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
