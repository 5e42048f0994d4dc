#pragma once

#include "Brennix/Scene/Effect/GroupEmitters.h"
#include "Brennix/Scene/Unit/State/State.h"

#include <memory>
#include <string>
#include <vector>

namespace brennix::scene::unit::state {

// An ability that marks every member of some units with an emitter at its centre: the group's
// first acting member makes one system a use (one a tile where each affected tile gets its own)
// and puts it on a tile; the members' emitters come in the system's first turn on the one-thread
// queue. The system either plays out on its own or is kept until the state ends, and then plays
// out, stopping first where the ability says so.
class GroupEffect : public State {
public:
    enum class Groups { Own, Target, Affected };
    enum class Place { Own, Target, EachAffected };
    enum class Release { AtOnce, AtEnd, SwitchedOffAtEnd };
    using Placement = brennix::scene::effect::GroupEmitters::Placement;
    struct System {
        std::string blueprint;
        std::string emitter;
    };

    GroupEffect(Unit& unit, const world::action::Action& action, std::vector<System> systems, Groups groups,
                Place place, bool upward, Release release, Placement placement = Placement::Centre);
    ~GroupEffect() override;

    // The target tile is asserted ("targetTile") where the table needs it; a tile whose unit is
    // gone marks nothing.
    void begin() override;
    void end() override;

    const std::vector<brennix::scene::effect::GroupEmitters*>& getSystems() const { return made; }

protected:
    // Whether the use shows at all (a capture only of an artefact).
    virtual bool isShown() const { return true; }

private:
    // The units whose members the systems on the tile mark.
    std::vector<std::uint32_t> findUnits(const world::Tile* tile) const;

    Groups groups;
    std::vector<std::unique_ptr<brennix::scene::effect::GroupEmitters>> kept;
    std::vector<brennix::scene::effect::GroupEmitters*> made;
    Place place;
    Placement placement;
    Release release;
    std::vector<System> systems;
    bool upward;
};

// Bolts and a glow over the unit's own members while it powers an artefact up, for 2 s.
class Activate : public GroupEffect {
public:
    Activate(Unit& unit, const world::action::Action& action);
    void begin() override;
};

// The same over the target's members when it is an artefact, for 2 s; its power-up sound, only
// then, from the first acting member alone.
class Capture : public GroupEffect {
public:
    Capture(Unit& unit, const world::action::Action& action);
    void begin() override;
    std::string getSoundName() const override;

protected:
    bool isShown() const override;
};

class AwakenTheMachine : public GroupEffect {
public:
    AwakenTheMachine(Unit& unit, const world::action::Action& action);
};

class CanticlesOfWrath : public GroupEffect {
public:
    CanticlesOfWrath(Unit& unit, const world::action::Action& action);
};

class Enfeeble : public GroupEffect {
public:
    Enfeeble(Unit& unit, const world::action::Action& action);
};

class GorvixImplants : public GroupEffect {
public:
    GorvixImplants(Unit& unit, const world::action::Action& action);
};

class ExperimentalProcedure : public GroupEffect {
public:
    ExperimentalProcedure(Unit& unit, const world::action::Action& action);
};

class DefensiveProtocols : public GroupEffect {
public:
    DefensiveProtocols(Unit& unit, const world::action::Action& action);
};

class OrvastrelleScarabs : public GroupEffect {
public:
    OrvastrelleScarabs(Unit& unit, const world::action::Action& action);
};

class Misfortune : public GroupEffect {
public:
    Misfortune(Unit& unit, const world::action::Action& action);
};

class ObjurationTorvasmith : public GroupEffect {
public:
    ObjurationTorvasmith(Unit& unit, const world::action::Action& action);
};

class OrationOfRestoration : public GroupEffect {
public:
    OrationOfRestoration(Unit& unit, const world::action::Action& action);
};

class ProphetOfTheSkrava : public GroupEffect {
public:
    ProphetOfTheSkrava(Unit& unit, const world::action::Action& action);
};

class ResurrectionOrb : public GroupEffect {
public:
    ResurrectionOrb(Unit& unit, const world::action::Action& action);
};

class Warpath : public GroupEffect {
public:
    Warpath(Unit& unit, const world::action::Action& action);
};

// A heal or repair of another unit: the group's first acting member shows a heal on every member
// of the unit on the order's target tile (asserts "targetTile"); nothing when no unit stands there.
class HealOther : public State {
public:
    using State::State;
    void begin() override;
};

} // namespace brennix::scene::unit::state
