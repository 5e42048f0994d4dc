#include "Brennix/World/Type/ActionReadings.h"

#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Action/ActionManager.h"
#include "Brennix/World/Action/Unit/UnitAction.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Ferun/Core/Packet.h"

namespace brennix::world {

void modifyThroughAction(const action::Action& action, Attribute& attribute, const ModifierParameters& parameters)
{
    action.modify(attribute, parameters);
}

bool isFlightAction(const action::Action& action) { return action.isFlight(); }

bool isWeaponAttackAction(const action::Action& action) { return action.isWeaponAttack(); }

void encodeActionID(ferun::core::Packet& packet, const action::Action* action) { packet.encodeEntityID(action); }

void decodeActionID(ferun::core::Packet& packet, action::Action*& action, const World& world)
{
    packet.decodeEntity(action, actionManagerOf(world));
}

action::Action* findActionByID(const World& world, std::uint32_t id) { return actionManagerOf(world).find(id); }

const std::string& actionBaseNameOf(const action::Action& action) { return action.getData().baseName; }

const std::string& actionNameOf(const action::Action& action) { return action.getData().getName(); }

const Hintable* actionHintableOf(const action::Action* action) { return action; }

const Upgrade* actionRequiredUpgradeOf(const action::Action& action) { return action.getRequiredUpgrade(); }

bool isActionVisible(const action::Action& action) { return action.isVisible(); }

bool isActionEnabled(const action::Action& action) { return action.isEnabled(); }

bool isActionPassive(const action::Action& action) { return action.isPassive(); }

bool isActionUsable(const action::Action& action) { return action.isUsable(); }

bool isActionExhausted(const action::Action& action) { return action.isExhausted(); }

double actionCooldownRemainingOf(const action::Action& action) { return action.getCooldownRemaining(); }

double actionRankFractionOf(const action::Action& action) { return action.getRankFraction(); }

double actionProductionCostOf(const action::Action& action)
{
    return action.getProductionCost(action.getModifierParameters());
}

Actor* findActionActor(const action::Action& action) { return action.findActor(); }

double unitActionConsumedActionPointsOf(const action::UnitAction& action) { return action.getConsumedActionPoints(); }

double unitActionConsumedMovementOf(const action::UnitAction& action) { return action.getConsumedMovement(); }

void setActionCooldownRemaining(action::Action& action, double turns) { action.setCooldownRemaining(turns); }

void markActionUpdated(action::Action& action) { action.setUpdated(); }

void addActionAffectedTile(action::Action& action, Tile& tile) { action.addAffectedTile(tile); }

void onActionAffected(action::Action& action, Actor& actor) { action.onAffected(actor); }

} // namespace brennix::world
