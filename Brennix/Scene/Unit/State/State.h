#pragma once

#include "Ferun/Core/State.h"
#include "Ferun/Core/Vector.h"

#include <cstdint>
#include <string>

namespace ferun::audio {
class Source;
}

namespace ferun::video {
class Animation;
}

namespace brennix::world {
class Tile;
namespace action {
class Action;
class ActionModel;
} // namespace action
} // namespace brennix::world

namespace brennix::scene::unit {
class Unit;
class UnitGroup;
} // namespace brennix::scene::unit

namespace brennix::scene::unit::state {

class StateMachine;

// A visual state of one member, and by itself a complete visual: the action model's animation
// once, its sound and voice at their delays. Subclasses move, turn, fire, cast or die.
class State : public ferun::core::State {
public:
    State(Unit& unit, const world::action::Action& action);
    ~State() override;

    void begin() override;
    void update(double timeStep) override;

    // The model of the world unit's move action, or none.
    virtual const world::action::ActionModel* getMoveModel() const;
    virtual std::string getSoundName() const;
    virtual std::uint32_t getSoundCount() const;
    virtual bool isSoundAlongPath() const { return false; }
    // Plays the named variant on the order's target tile (and on the path's first tile when the
    // sound follows the path), only where the controlled player sees it. A negative pitch
    // follows the member's animation speed.
    virtual void playSound(const std::string& name, std::uint32_t count, double pitch);

    const world::action::Action& getAction() const { return action; }
    const world::action::ActionModel& getActionModel() const;
    // The bone of the model's "bone"; asserts "boneID != -1u" with the unit's name.
    std::uint32_t getBoneID() const;
    StateMachine& getStateMachine() const;
    Unit& getUnit() const { return unit; }
    // The world tile of the current order's target; asserts "targetTile".
    world::Tile& getTargetTile() const;
    // The group of the unit on the tile: asserts "tile.getUnit()", "Entity does not exist." when
    // it has no group.
    UnitGroup& getUnitGroupOnTile(const world::Tile& tile) const;
    UnitGroup& getUnitGroupOnTargetTile() const;
    bool isFirstActingMember() const;
    static bool isFar(const ferun::core::Vector& a, const ferun::core::Vector& b);
    // Fades the movement sound out and plays the move model's end sound where it stands.
    void stopMoveSound(ferun::audio::Source& source) const;
    void playVoiceSound();

protected:
    // The speed of the animation at the front of the member's queue, 1 when none plays.
    double getFrontAnimationSpeed() const;
    ferun::video::Animation* findAnimation(const std::string& name) const;
    ferun::video::Animation& getAnimation(const std::string& name) const;

    const world::action::Action& action;
    const ferun::video::Animation* animation = nullptr;
    std::uint32_t boneID = static_cast<std::uint32_t>(-1);
    bool soundPlayed = false;
    Unit& unit;
    bool voiceSoundPlayed = false;
};

} // namespace brennix::scene::unit::state
