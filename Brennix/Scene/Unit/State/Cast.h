#pragma once

#include "Brennix/Scene/Unit/State/State.h"

#include <string>

namespace ferun::core {
class Blueprint;
}

namespace brennix::scene::unit::state {

// An ability on tiles (a buff, debuff or blessing): every member plays the action's animation and
// sound, and the group's first acting member puts one cast effect on the unit of each tile the
// action affected. The blueprints belong to the scene's manager; a null one (missing from the
// data, warned about when it was looked up) leaves its system out.
class Cast : public State {
public:
    Cast(Unit& unit, const world::action::Action& action, ferun::core::Blueprint* effectBlueprint,
         ferun::core::Blueprint* emitterBlueprint, ferun::core::Blueprint* secondaryBlueprint,
         ferun::core::Blueprint* secondaryEmitterBlueprint);

    // Asserts "!secondaryBlueprint || secondaryEmitterBlueprint"; a tile whose unit is gone is
    // skipped.
    void begin() override;

    ferun::core::Blueprint* getEffectBlueprint() const { return effectBlueprint; }
    ferun::core::Blueprint* getEmitterBlueprint() const { return emitterBlueprint; }
    ferun::core::Blueprint* getSecondaryBlueprint() const { return secondaryBlueprint; }
    ferun::core::Blueprint* getSecondaryEmitterBlueprint() const { return secondaryEmitterBlueprint; }

private:
    ferun::core::Blueprint* effectBlueprint;
    ferun::core::Blueprint* emitterBlueprint;
    ferun::core::Blueprint* secondaryBlueprint;
    ferun::core::Blueprint* secondaryEmitterBlueprint;
};

// A cast whose sound tells friend from foe: the enemy sound when the unit on the order's target
// tile belongs to a player the caster's player is at war with, else the friend sound.
class ValmistrelCast : public Cast {
public:
    ValmistrelCast(Unit& unit, const world::action::Action& action, ferun::core::Blueprint* effectBlueprint,
                   ferun::core::Blueprint* emitterBlueprint, std::string friendSoundName, std::string enemySoundName);

    std::string getSoundName() const override;

    const std::string& getFriendSoundName() const { return friendSoundName; }
    const std::string& getEnemySoundName() const { return enemySoundName; }

private:
    std::string enemySoundName;
    std::string friendSoundName;
};

} // namespace brennix::scene::unit::state
