#pragma once

#include "Brennix/Scene/Unit/State/State.h"

#include <memory>
#include <vector>

namespace ferun::audio {
class CachedSource;
}

namespace brennix::scene::unit::effect {
class Thrusters;
}

namespace brennix::scene::unit::state {

// Carries the member along a path of points in the machine's duration: the movement animation
// (begin, loops, end) and the looping movement sound fitted to that time, eased unless the
// member walks, placed on a smooth curve through the points every frame. Subclasses fill the
// path and set the duration before they call begin.
class Move : public State {
public:
    using State::State;
    ~Move() override;

    void begin() override;
    void end() override;
    void update(double timeStep) override;

    // The member's unit effects hear that the movement begins or ends.
    virtual void onMoveBegin();
    virtual void onMoveEnd();
    virtual void setProgress(double progress);

    // Appends the point on the ground (a hovering unit never below -16).
    void addPoint(const ferun::core::Vector& point);
    // Asserts "!controlPoints.empty()" for an empty path.
    ferun::core::Vector getPathPosition(double progress) const;
    // Asserts "path.size() >= 2".
    bool isPathRequiringMovement() const;
    // Pitches a hovering unit's direction up at the start of its path and down at its end.
    void applyHoverPitch(double progress, ferun::core::Vector& direction) const;
    bool isHovering() const;

    const std::vector<ferun::core::Vector>& getPath() const { return path; }
    double getMotionEnd() const { return motionEnd; }
    bool hasSound() const { return soundSource != nullptr; }

protected:
    // A leap from where the member stands: its own spot, then that spot moved by the vector from
    // one tile to the other, so that it keeps its place in the formation.
    void addRelativeLeap(const world::Tile& from, const world::Tile& to);

    double motionBegin = 0.0;
    double motionEnd = 0.0;
    bool endSoundDone = false;
    std::vector<ferun::core::Vector> path;
    std::unique_ptr<ferun::audio::CachedSource> soundSource;
    double previousProgress = 0.0;
};

// Follows the world unit's last path: a curve through the tiles' formation slots, in at most 3 s.
class FullMove : public Move {
public:
    using Move::Move;
    // Asserts "lastPath.size() >= 2" and "action".
    void begin() override;
};

// A move that follows the path's own height, arcing over the tiles between start and goal, with
// the animation and sounds of its own action; it raises dust where it lands.
class Levitate : public FullMove {
public:
    using FullMove::FullMove;
    const world::action::ActionModel* getMoveModel() const override;
    void onMoveEnd() override;
    void setProgress(double progress) override;
};

// A levitation on jump packs: fire and smoke on the member's thruster bones from the start of
// the movement to its end, then the thrusters fade out in the scene's deletion list.
class JumpPack : public Levitate {
public:
    JumpPack(Unit& unit, const world::action::Action& action);
    // Thrusters still burning (a jump cut short) are switched off and left to the deletion list:
    // this frame's later queues may still hold them.
    ~JumpPack() override;

    void onMoveBegin() override;
    void onMoveEnd() override;

    effect::Thrusters* getThrusters() const { return thrusters.get(); }

private:
    void releaseThrusters();

    std::unique_ptr<effect::Thrusters> thrusters;
};

// Walks the member back to its formation slot at 128 units a second.
class Regroup : public Move {
public:
    using Move::Move;
    void begin() override;
};

} // namespace brennix::scene::unit::state
