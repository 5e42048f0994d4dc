#pragma once

namespace brennix::world::action {

class ActionFactory;

// The action kinds the factory registers after idle, skip and sleep, family by family, each from
// its family's table (Unit/UnitAbilityKinds.h, Unit/UnitActionKinds.h, City/CityActionKinds.h,
// Player/PlayerAbilityKinds.h). Each kind's class brings its copy and its listener dispatch:
// each family is made in a source of its own (ActionFamilies<Family>.cpp), the unit abilities,
// two thirds of all kinds, in the three runs of their table. The factory calls them in the order
// below, so every key keeps its place in the order of registration.
namespace action_families {

// The unit abilities from "auraOfDiscipline" to "dogmaPravenos".
void addUnitAbilities0(ActionFactory& factory);
// The unit abilities from "dominate" to "powerOfTheMachineSpirit".
void addUnitAbilities1(ActionFactory& factory);
// The unit abilities from "poweredBolas" to "zivuduruve".
void addUnitAbilities2(ActionFactory& factory);
// A unit's own actions: its appearing and dying, attacks, weapons and movement ("activate" to
// "wireappendage").
void addUnitActions(ActionFactory& factory);
// Settling, tiles, tactics, rites, prayers, production and deployment ("foundCity" to
// "deployOstrigMacroCannon").
void addCityActions(ActionFactory& factory);
// The player abilities and the teleports ("genericPlayerAbility" to "lumveyTravel").
void addPlayerAbilities(ActionFactory& factory);

} // namespace action_families

} // namespace brennix::world::action
