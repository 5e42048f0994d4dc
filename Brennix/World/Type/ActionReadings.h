#pragma once

#include <cstdint>
#include <string>

namespace ferun::core {
class Packet;
}

namespace brennix::world {

class Actor;
class Attribute;
class Hintable;
class ModifierParameters;
class Tile;
class Upgrade;
class World;
namespace action {
class Action;
class UnitAction;
}

// What the folders below the actions read of an action, and the few changes their rules make to
// one. Each answers or acts as the action's member of the same meaning. The types, the map, the
// units, the cities and the conditions stand below the actions, so they declare these and the
// actions' folder defines them; their sources include this (or the actions' base) instead of the
// action manager or a kind, and a change of the actions rebuilds none of them.

// The map's rules, for an action a path or a tile names: the movement its modifiers grant,
// whether it flies over the terrain or attacks with a weapon.
void modifyThroughAction(const action::Action& action, Attribute& attribute, const ModifierParameters& parameters);
bool isFlightAction(const action::Action& action);
bool isWeaponAttackAction(const action::Action& action);
// The action's id in a packet (the entities' empty id for none), and the action of the world's
// action manager that an id read from a packet names (null for the empty id, an unknown one and
// after a failed read).
void encodeActionID(ferun::core::Packet& packet, const action::Action* action);
void decodeActionID(ferun::core::Packet& packet, action::Action*& action, const World& world);
// The action of the world's action manager with the id (null for none).
action::Action* findActionByID(const World& world, std::uint32_t id);

// The definition's names (the type's, and the variant's after a slash), the hint the action
// shows as (null for none) and the upgrade it requires (null for none).
const std::string& actionBaseNameOf(const action::Action& action);
const std::string& actionNameOf(const action::Action& action);
const Hintable* actionHintableOf(const action::Action* action);
const Upgrade* actionRequiredUpgradeOf(const action::Action& action);

// Its state as its owner's rules see it.
bool isActionVisible(const action::Action& action);
bool isActionEnabled(const action::Action& action);
bool isActionPassive(const action::Action& action);
bool isActionUsable(const action::Action& action);
bool isActionExhausted(const action::Action& action);
double actionCooldownRemainingOf(const action::Action& action);
double actionRankFractionOf(const action::Action& action);
// The production the action costs under its own modifier parameters.
double actionProductionCostOf(const action::Action& action);
Actor* findActionActor(const action::Action& action);
// The action points and movement a unit's action consumes, as its members without parameters answer.
double unitActionConsumedActionPointsOf(const action::UnitAction& action);
double unitActionConsumedMovementOf(const action::UnitAction& action);

// What a modifier or an area does to the action: a new cooldown, the mark of a changed entity,
// a tile it changed on the action's behalf, a unit it reached.
void setActionCooldownRemaining(action::Action& action, double turns);
void markActionUpdated(action::Action& action);
void addActionAffectedTile(action::Action& action, Tile& tile);
void onActionAffected(action::Action& action, Actor& actor);

} // namespace brennix::world
