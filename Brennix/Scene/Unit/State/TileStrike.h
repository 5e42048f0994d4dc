#pragma once

#include "Brennix/Scene/Unit/State/State.h"

#include <memory>
#include <string>

namespace ferun::scene {
class SimpleParticleSystem;
}

namespace brennix::world {
class Weapon;
}

namespace brennix::scene::unit::state {

// An action state of a weapon's ability: the ability's explosions are its weapon's.
class UseWeapon : public State {
public:
    using State::State;
    // The action's weapon; none for an action bound to no weapon.
    const world::Weapon* getWeapon() const;
};

// Stars falling onto the target tile from 1024 above, and bursts of light where they land (the
// weapon's explosions), seen from every member. Asserts "targetTile".
class SkyOfFallingStars : public UseWeapon {
public:
    using UseWeapon::UseWeapon;
    void begin() override;
};

// Lava smoke rising from the target tile and lava bursting among it (the weapon's explosions),
// raised once for the whole group. Asserts "targetTile".
class SeismicAssault : public UseWeapon {
public:
    using UseWeapon::UseWeapon;
    void begin() override;
};

// A column falling from high above the target tile onto explosions on its ground, from every
// member: a bombardment from orbit, a vengeance of light. Asserts "targetTile".
class OrbitalStrike : public State {
public:
    using State::State;
    void begin() override;

protected:
    // The column's blueprint and the weapon type whose explosions it ends in.
    virtual std::string getEffectName() const { return "Effects/OrbitalBombardment"; }
    virtual std::string getWeaponTypeName() const { return "OrbitalBombardment"; }
};

class TheHalcyresVengeance : public OrbitalStrike {
public:
    using OrbitalStrike::OrbitalStrike;

protected:
    std::string getEffectName() const override { return "Effects/TheHalcyresVengeance"; }
    std::string getWeaponTypeName() const override { return "TheHalcyresVengeance"; }
};

// A storm 32 above the ground of the target tile, looking up, from every member; nothing without
// a target tile.
class PsychicMaelstrom : public State {
public:
    using State::State;
    void begin() override;
    virtual std::string getEffectName() const { return "Effects/PsychicMaelstrom"; }
};

class EldritchStorm : public PsychicMaelstrom {
public:
    using PsychicMaelstrom::PsychicMaelstrom;
    std::string getEffectName() const override { return "Effects/EldritchStorm"; }
};

class CrucibleOfMalediction : public PsychicMaelstrom {
public:
    using PsychicMaelstrom::PsychicMaelstrom;
    std::string getEffectName() const override { return "Effects/CrucibleOfMalediction"; }
};

// Two portals opening above the target tile while the member, its weapon put away, gazes; they
// close when the state ends. Asserts "targetTile".
class VorlenGaze : public State {
public:
    VorlenGaze(Unit& unit, const world::action::Action& action);
    ~VorlenGaze() override;

    void begin() override;
    void end() override;

    ferun::scene::SimpleParticleSystem* getLowerPortal() const { return lowerPortal.get(); }
    ferun::scene::SimpleParticleSystem* getUpperPortal() const { return upperPortal.get(); }

private:
    std::unique_ptr<ferun::scene::SimpleParticleSystem> lowerPortal;
    bool weaponHidden = false;
    std::unique_ptr<ferun::scene::SimpleParticleSystem> upperPortal;
};

// A flare on the ground of the unit's own tile from the group's first acting member alone; the
// other members show nothing and give way to their next state at once.
class Scout : public State {
public:
    using State::State;
    void begin() override;
};

} // namespace brennix::scene::unit::state
