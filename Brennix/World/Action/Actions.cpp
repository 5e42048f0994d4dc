#include "Brennix/World/Type/Actions.h"

#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Action/ActionFactory.h"
#include "Brennix/World/Action/ActionManager.h"
#include "Brennix/World/Action/ActionTypeManager.h"
#include "Brennix/World/Entity/EntityPointers.h"
#include "Brennix/World/Type/Hint/HintParameters.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Packet.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world::action {

Actions::~Actions()
{
    if (isWorldLive(world) && !isWorldTemporary(world)) {
        clear();
    }
}

void Actions::add(std::unique_ptr<Action> action)
{
    Action& added = *action;
    added.registerWith(*this);
    actions.push_back(&added);
    if (isWorldTemporary(world)) {
        parkTemporary(world, std::move(action));
        return;
    }
    ActionManager& manager = actionManagerOf(world);
    manager.add(std::move(action));
    manager.getListeners().send(ActionAddedMessage(added, world));
}

void Actions::add(std::unique_ptr<Action> action, const std::string& name)
{
    const std::string registeredName = name + "/" + action->getData().getName();
    action->setRegisteredName(registeredName);
    Action& added = *action;
    // One look-up and insert under the manager's lock: two loaders can never both register a
    // name.
    if (!actionTypeManagerOf(world).insertIfAbsent(registeredName, action)) {
        FERUN_THROW(ferun::core::Exception::makeAssertionText("!world.getActionTypeManager().contains(name)",
                                                              registeredName));
    }
    added.registerWith(*this);
    actions.push_back(&added);
}

void Actions::add(std::vector<std::unique_ptr<Action>> prototypes, const std::string& name)
{
    std::vector<std::pair<std::string, std::unique_ptr<Action>>> named;
    named.reserve(prototypes.size());
    for (std::unique_ptr<Action>& action : prototypes) {
        std::string registeredName = name + "/" + action->getData().getName();
        action->setRegisteredName(registeredName);
        named.emplace_back(std::move(registeredName), std::move(action));
    }
    std::vector<Action*> added;
    added.reserve(named.size());
    for (const auto& entry : named) {
        added.push_back(entry.second.get());
    }
    const std::size_t taken = actionTypeManagerOf(world).insertAllIfAbsent(named);
    for (std::size_t index = 0; index < taken; ++index) {
        added[index]->registerWith(*this);
        actions.push_back(added[index]);
    }
    if (taken < named.size()) {
        FERUN_THROW(ferun::core::Exception::makeAssertionText("!world.getActionTypeManager().contains(name)",
                                                              named[taken].first));
    }
}

void Actions::loadFromNode(const Node& node, const std::string& name)
{
    std::vector<std::unique_ptr<Action>> prototypes;
    try {
        for (const Node& child : node.second) {
            prototypes.push_back(actionFactoryOf(world).create(child));
        }
    } catch (...) {
        // The children before the one that failed are registered, as one by one.
        add(std::move(prototypes), name);
        throw;
    }
    add(std::move(prototypes), name);
}

void Actions::insert(Action& action)
{
    action.registerWith(*this);
    actions.push_back(&action);
}

std::vector<Action*> Actions::release()
{
    std::vector<Action*> released;
    released.swap(actions);
    resetDedicated();
    return released;
}

void Actions::clear()
{
    const std::vector<Action*> released = release();
    if (isWorldTemporary(world) || !isWorldAuthoritative(world)) {
        return;
    }
    ActionManager& manager = actionManagerOf(world);
    for (Action* action : released) {
        if (action->getID() != ferun::core::Entity::noID && manager.find(action->getID()) == action) {
            manager.remove(*action);
        }
    }
}

void Actions::resetDedicated()
{
    appear = nullptr;
    attack = nullptr;
    capture = nullptr;
    die = nullptr;
    disappear = nullptr;
    foundCity = nullptr;
    heal = nullptr;
    idle = nullptr;
    markTile = nullptr;
    move = nullptr;
    overwatch = nullptr;
    reclaimUnit = nullptr;
    rushProduction = nullptr;
    setRallyPoint = nullptr;
    skip = nullptr;
}

Action* Actions::find(const std::string& name) const
{
    for (Action* action : actions) {
        if (action->getData().getName() == name) {
            return action;
        }
    }
    return nullptr;
}

std::string Actions::getIconsHint() const
{
    std::string text;
    for (const Action* action : actions) {
        const Action::Data& data = action->getData();
        if (!data.visible || data.getName() == "Disband" || action->isHidden()) {
            continue;
        }
        if (!text.empty()) {
            text += "  ";
        }
        std::string color;
        if (data.rankMax >= 0) {
            color = "color='GUI/LevelableAction'";
        } else if (data.requiredUpgrade != nullptr) {
            color = "color='GUI/Upgrade'";
        }
        text += "<hint>" + action->getHint(HintParameters()) + "</hint><icon " + color + " texture='" +
                action->getIcon() + "' height='40'/><hint/>";
    }
    return text;
}

std::string Actions::getSummary() const
{
    std::string text;
    for (const Action* action : actions) {
        if (!text.empty()) {
            text += "<br/>";
        }
        text += action->getSummary();
    }
    return text;
}

std::string Actions::getProperties() const
{
    std::string text;
    for (const Action* action : actions) {
        if (!text.empty()) {
            text += "<br/>";
        }
        text += action->getProperties();
    }
    return text;
}

bool Actions::hasUsableAction() const
{
    for (const Action* action : actions) {
        if (action->isAvailable() && action->isUnlocked() && action->isUsable()) {
            return true;
        }
    }
    return false;
}

bool Actions::mayChangeModifiers() const { return isWorldAuthoritative(world) && !isWorldTemporary(world); }

void Actions::applyTileModifiers()
{
    if (mayChangeModifiers()) {
        for (Action* action : actions) {
            action->applyTileModifiers();
        }
    }
}

void Actions::processCombatEndedUse(const ConditionParameters& parameters)
{
    for (Action* action : actions) {
        action->processCombatEndedUse(parameters);
    }
}

void Actions::onWeaponsUsed(const std::vector<Weapon*>& weapons)
{
    for (Action* action : actions) {
        action->onWeaponsUsed(weapons);
    }
}

void Actions::updateCooldowns()
{
    for (Action* action : actions) {
        action->updateCooldown();
    }
}

void Actions::reapplyModifiers()
{
    if (mayChangeModifiers()) {
        for (Action* action : actions) {
            action->reapplyModifiers();
        }
    }
}

void Actions::removeUnitModifiers()
{
    if (mayChangeModifiers()) {
        for (Action* action : actions) {
            action->removeUnitModifiers();
        }
    }
}

void Actions::removeTileModifiers()
{
    if (mayChangeModifiers()) {
        for (Action* action : actions) {
            action->removeTileModifiers();
        }
    }
}

void Actions::setActor(Actor* actor) const
{
    for (Action* action : actions) {
        action->setActor(actor);
        action->setUpdated();
    }
}

void Actions::serialize(ferun::core::Packet& packet) const
{
    if (serializerPassOf(world) == 2) {
        serializeEntityPointers(packet, actions);
    }
}

void Actions::deserialize(ferun::core::Packet& packet)
{
    if (serializerPassOf(world) != 2) {
        return;
    }
    const ActionManager& manager = actionManagerOf(world);
    const std::uint32_t count = packet.readCount(sizeof(std::int32_t));
    std::vector<Action*> read;
    for (std::uint32_t index = 0; index < count && packet.isValid(); ++index) {
        Action* action = nullptr;
        packet.decodeEntity(action, manager);
        if (action != nullptr) {
            read.push_back(action);
        }
    }
    // A cut record leaves the list as it was. Otherwise the dedicated entries are set afresh from
    // what the packet names, so none keeps pointing at an action the list no longer holds.
    if (!packet.isValid()) {
        return;
    }
    resetDedicated();
    actions = std::move(read);
    for (Action* action : actions) {
        action->registerWith(*this);
    }
}

} // namespace brennix::world::action
