#pragma once

namespace ferun::core {
class Packet;
}

namespace brennix::world {

class Attribute;
class ModifierParameters;
class World;
namespace action {
class Action;
}

// What the map's rules read of an action a path or a tile names: the movement its modifiers
// grant, whether it flies over the terrain or attacks with a weapon, and its id in a tile's
// packet. Each answers as the action's member of the same meaning. The map stands below the
// actions, so it declares these and the actions' folder defines them; a map source includes this
// instead of the action's class, and a change of the actions rebuilds none of the map.
void modifyThroughAction(const action::Action& action, Attribute& attribute, const ModifierParameters& parameters);
bool isFlightAction(const action::Action& action);
bool isWeaponAttackAction(const action::Action& action);
// The action's id in a packet (the entities' empty id for none), and the action of the world's
// action manager that an id read from a packet names (null for the empty id, an unknown one and
// after a failed read).
void encodeActionID(ferun::core::Packet& packet, const action::Action* action);
void decodeActionID(ferun::core::Packet& packet, action::Action*& action, const World& world);

} // namespace brennix::world
