// The unit's step of its player's turn, its traits' per-turn step and its answers to the actor's
// order hooks and questions.
#include "Brennix/World/Unit/Unit.h"

#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Type/Unit/TraitType.h"
#include "Brennix/World/Type/WeightedChoices.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Entity/WorldQueries.h"

#include <algorithm>

namespace brennix::world {

namespace {

// The state traits and actions the unit rules ask for by name.
const std::string crazed = "EclipseHalvorenites/Crazed";
const std::string mutatedBeyondReason = "EclipseHalvorenites/MutatedBeyondReason";

// One of the names, equally likely, drawn from the calling thread's generator.
const std::string& chooseEvenly(const std::vector<std::string>& names)
{
    WeightedChoices<std::string> choices;
    for (const std::string& name : names) {
        choices.setWeight(name, 100);
    }
    return choices.choose();
}

} // namespace

void Unit::onUpdated()
{
    if (!isRegistered()) {
        return;
    }
    unitManagerOf(getWorld()).getListeners().send(UnitUpdatedMessage(*this, getWorld()));
    updated = false;
}

void Unit::onExecuteOrder(const Order& order)
{
    if (!isRegistered()) {
        return;
    }
    unitManagerOf(getWorld()).getListeners().send(UnitExecuteOrderMessage(*this, order, getWorld()));
}

void Unit::onOrderBegun()
{
    if (isRegistered()) {
        unitManagerOf(getWorld()).getListeners().send(UnitOrderBegunMessage(*this, getWorld()));
    }
}

void Unit::onOrderCanceled(const Order& order)
{
    if (!isRegistered()) {
        return;
    }
    const Order& current = getCurrentOrder();
    if (current.id == order.id && current.action != nullptr && current.action->getDurationInSeconds() > 0.0) {
        return;
    }
    unitManagerOf(getWorld()).getListeners().send(UnitOrderCanceledMessage(*this, order.id, getWorld()));
}

void Unit::onOrderEnded()
{
    if (isRegistered()) {
        unitManagerOf(getWorld()).getListeners().send(UnitOrderEndedMessage(*this, getWorld()));
    }
}

void Unit::onOrderEnqueued(const Order& order)
{
    if (!isRegistered()) {
        return;
    }
    unitManagerOf(getWorld()).getListeners().send(UnitOrderEnqueuedMessage(*this, order, getWorld()));
}

// The turn and the actor's questions.

void Unit::processTurn()
{
    Actor::processTurn();
    if (damagedThisTurn && getTraits().get(crazed) != nullptr) {
        addStateTrait(chooseEvenly({"EclipseHalvorenites/BloodRage", "EclipseHalvorenites/FireFrenzy",
                                    "EclipseHalvorenites/RisingFury"}),
                      1.0);
    }
    const double before = hitpoints;
    if (!damagedThisTurn) {
        const double actionPointsMax = getActionPointsMax();
        if ((getMovement() > 0.0 || getMovementMax() == 0.0) && (actionPoints > 0.0 || actionPointsMax == 0.0)) {
            setHitpoints(hitpoints + getHealingRate() * getHitpointsMax(), nullptr, true, true, true);
            clampHitpoints();
        }
        if (!damagedThisTurn) {
            setMorale(morale + getAttributeValue<attribute::MoraleRegeneration>(0.0) * getMoraleMax(), nullptr);
        }
    }
    const double actionPointsMax = getActionPointsMax();
    actionPoints = std::clamp(actionPointsMax, 0.0, std::max(0.0, actionPointsMax));
    setMovement(getMovementMax());
    if (alertTurns != 0) {
        --alertTurns;
    }
    attackedThisTurn = false;
    damagedThisTurn = false;
    moraleLostThisTurn = false;
    movedThisTurn = false;
    // A unit whose type gives it no actions (a gate) has no order at all.
    const action::Action* current = getCurrentOrder().findAction();
    if (current != nullptr && current->getData().baseName == "Heal" && hitpoints >= getHitpointsMax()) {
        endOrder();
    }
    if (hitpoints != before && getActions().find("Regroup") != nullptr) {
        setOrderByActionName("Regroup", nullptr);
    }
    updated = true;
}

void Unit::processTrait(Trait& trait)
{
    if (!trait.isActive()) {
        return;
    }
    const double before = hitpoints;
    if (trait.getType().getName() == mutatedBeyondReason) {
        addStateTrait(chooseEvenly({"EclipseHalvorenites/GraspingPseudopods", "EclipseHalvorenites/SubcutaneousArmour",
                                    "EclipseHalvorenites/ToxicHaemorrhage"}),
                      1.0);
    }
    if (hitpoints != before) {
        regroupPending = true;
    }
}

bool Unit::isBusy(bool includeOverwatch) const
{
    return Actor::isBusy() || endurePending || regroupPending ||
           (includeOverwatch && (!overwatchTargets.empty() || !overwatchShooters.empty()));
}

bool Unit::canAct() const { return Actor::canAct() && overwatchTargets.empty(); }

bool Unit::needsOrders() const
{
    if (isDead() || hasQueuedOrderFromEarlierTurn() || !Actor::needsOrders() || !isSelectable() || transport != nullptr) {
        return false;
    }
    if (movement > 0.0) {
        return true;
    }
    for (const action::Action* action : getActions().getActions()) {
        if (action->isVisible() && action->isEnabled() && !action->isIdle() && action->canBegin(nullptr)) {
            return true;
        }
    }
    return false;
}

bool Unit::isSelectable() const
{
    if (!Actor::isSelectable()) {
        return false;
    }
    const Player* controlled = findControlledPlayerOf(getWorld());
    if (controlled == nullptr || controlled == findPlayer()) {
        return true;
    }
    return tile != nullptr && seesTile(*controlled, *tile);
}

void Unit::onUpgradeAdded(const Upgrade& upgrade)
{
    Actor::onUpgradeAdded(upgrade);
    updateEnabledWeapons();
    unitManagerOf(getWorld()).getListeners().send(UnitUpgradeAddedMessage(*this, getWorld()));
}

void Unit::updateOrder(double elapsedTime)
{
    Actor::updateOrder(elapsedTime);
    if (overwatchTargets.empty()) {
        return;
    }
    if (!isBusy(false)) {
        while (!getOrders().empty()) {
            const action::Action* action = getOrders().front().action;
            if (action != nullptr && action->getAttributeValue<attribute::RequiredActionPoints>(0.0) <= actionPoints &&
                action->getAttributeValue<attribute::RequiredMovement>(0.0) <= getMovement() &&
                getActionPointsMax() > 0.0 && !action->isExhausted()) {
                break;
            }
            cancelFirstQueuedOrder();
        }
    }
    if (getOrders().empty()) {
        clearOverwatchTargets();
    }
}

} // namespace brennix::world
