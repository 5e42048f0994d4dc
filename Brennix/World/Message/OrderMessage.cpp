#include "Brennix/World/Unit/OrderMessage.h"

#include "Brennix/Constants.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Action/ActionManager.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Action/Player/AddBuilding.h"
#include "Brennix/World/Action/Player/AddFeature.h"
#include "Brennix/World/Action/Player/AddUnit.h"
#include "Brennix/World/Action/Player/LowerGround.h"
#include "Brennix/World/Action/Player/RaiseGround.h"
#include "Brennix/World/Action/Player/RemoveFeature.h"
#include "Brennix/World/Unit/Actor.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/LexicalCast.h"

#include <algorithm>

namespace brennix::world {

namespace {

bool isMapEditing(const action::Action& action)
{
    return dynamic_cast<const action::AddBuilding*>(&action) != nullptr ||
           dynamic_cast<const action::AddFeature*>(&action) != nullptr ||
           dynamic_cast<const action::AddUnit*>(&action) != nullptr ||
           dynamic_cast<const action::LowerGround*>(&action) != nullptr ||
           dynamic_cast<const action::RaiseGround*>(&action) != nullptr ||
           dynamic_cast<const action::RemoveFeature*>(&action) != nullptr;
}

} // namespace

void decodeOrder(ferun::core::Packet& packet, World& world, Order& order)
{
    std::uint32_t actionID = 0;
    std::uint32_t targetID = 0;
    packet.decode(actionID);
    packet.decode(targetID);
    if (!packet.isValid()) {
        return;
    }
    action::Action* action = actionManagerOf(world).find(actionID);
    if (action == nullptr) {
        packet.invalidate("Corrupt message: no action with ID " + ferun::core::toString(actionID) + ".");
        return;
    }
    Tile* target = tileManagerOf(world).find(targetID);
    if (target == nullptr && targetID != ferun::core::Entity::noID) {
        packet.invalidate("Corrupt message: no tile with ID " + ferun::core::toString(targetID) + ".");
        return;
    }
    order = Order(*action, target);
}

void encodeOrder(ferun::core::Packet& packet, const Order& order)
{
    packet.encode(order.getAction().getID());
    packet.encodeEntityID(order.target);
}

bool isOrderRequestAllowed(const Actor& actor, const Order& order, const Player& sender, bool execute)
{
    if (!isCancelRequestAllowed(actor, sender) || order.action == nullptr) {
        return false;
    }
    const action::Action& action = *order.action;
    const std::vector<action::Action*>& own = actor.getActions().getActions();
    if (std::find(own.begin(), own.end(), order.action) == own.end() || action.findActor() != &actor) {
        return false;
    }
    // A unit's coming and going is the rules' doing: no seat asks for an appearance, a death,
    // a disappearance or a removal, and no screen offers one.
    const action::Actions& dedicated = actor.getActions();
    if (order.action == dedicated.getAppear() || order.action == dedicated.getDie() ||
        order.action == dedicated.getDisappear() || action.getData().baseName == brennix::action::remove) {
        return false;
    }
    if (action.getData().selectableTarget && order.target == nullptr) {
        return false;
    }
    if (execute && !action.isUsable()) {
        return false;
    }
    return !isMapEditing(action) || worldParametersOf(actor.getWorld()).multiplayerMapEditor;
}

bool isCancelRequestAllowed(const Actor& actor, const Player& sender) { return actor.findPlayer() == &sender; }

} // namespace brennix::world
