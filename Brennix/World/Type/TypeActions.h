#pragma once

#include <string>

namespace brennix::world {

class World;

namespace action {

class Actions;

// The actions the types add to their own lists, each under the type's action prefix: an actor
// type's idling when its definition names none, a unit type's standing actions and a faction's
// map-editing ones before their definitions are read, and a producing building type's sleep and
// hidden skip. The actions' folder defines these, as it stands above the types.
void addIdleAction(Actions& actions, World& world, const std::string& prefix);
void addUnitTypeActions(Actions& actions, World& world, const std::string& prefix);
void addFactionActions(Actions& actions, World& world, const std::string& prefix);
void addProducingBuildingActions(Actions& actions, World& world, const std::string& prefix);

} // namespace action

} // namespace brennix::world
