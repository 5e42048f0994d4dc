#pragma once

#include "Brennix/World/Action/BuiltInActionKinds.h"
#include "Brennix/World/Action/City/CityActionKinds.h"
#include "Brennix/World/Action/Player/PlayerAbilityKinds.h"
#include "Brennix/World/Action/Unit/UnitAbilityKinds.h"
#include "Brennix/World/Action/Unit/UnitActionKinds.h"

// Every kind of every family's table, as BRENNIX_ACTION_KIND(Class, ...).
#define BRENNIX_ALL_ACTION_KINDS(BRENNIX_ACTION_KIND)                                                                  \
    BRENNIX_REGISTERED_BUILT_IN_ACTION_KINDS(BRENNIX_ACTION_KIND)                                                      \
    BRENNIX_UNREGISTERED_BUILT_IN_ACTION_KINDS(BRENNIX_ACTION_KIND)                                                    \
    BRENNIX_UNIT_ABILITY_KINDS(BRENNIX_ACTION_KIND)                                                                    \
    BRENNIX_UNIT_ACTION_KINDS(BRENNIX_ACTION_KIND)                                                                     \
    BRENNIX_CITY_ACTION_KINDS(BRENNIX_ACTION_KIND)                                                                     \
    BRENNIX_PLAYER_ABILITY_KINDS(BRENNIX_ACTION_KIND)

namespace brennix::world::action {

#define BRENNIX_DECLARE_ACTION_KIND(Class, ...) class Class;
BRENNIX_ALL_ACTION_KINDS(BRENNIX_DECLARE_ACTION_KIND)
#undef BRENNIX_DECLARE_ACTION_KIND

// The visitor through which the scene animates actions (unit and player state machines, city and
// building effects): one handler per kind of the tables, which does nothing unless a listener
// overrides it. Every action's accept calls the handler of exactly its own kind, so no comparison
// of names or types decides which handler runs, and a new kind's line in its table adds its
// handler here.
class ActionListener {
public:
    virtual ~ActionListener() = default;

#define BRENNIX_ACTION_KIND_HANDLER(Class, ...)                                                                        \
    virtual void animateAction(const Class& action) { static_cast<void>(action); }
    BRENNIX_ALL_ACTION_KINDS(BRENNIX_ACTION_KIND_HANDLER)
#undef BRENNIX_ACTION_KIND_HANDLER
};

// Whether the listener has a handler for exactly the kind T: a kind of a mod or a test, even one
// derived from a kind of the tables, has none, and its accept calls nothing.
template <typename T>
concept ListenedActionKind =
    requires { static_cast<void (ActionListener::*)(const T&)>(&ActionListener::animateAction); };

} // namespace brennix::world::action
