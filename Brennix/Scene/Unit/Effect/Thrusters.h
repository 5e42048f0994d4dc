#pragma once

#include "Ferun/Scene/Container.h"
#include "Ferun/Scene/SimpleParticleSystem.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace brennix::scene::unit {
class Unit;
}

namespace brennix::scene::unit::effect {

// Fire and smoke on every thruster bone of a jumping member (".Thruster0", ".Thruster1", ... up
// to the first number the mesh lacks); emitter i of each system sits on bone i. The jump state
// disables both systems when the jump ends and hands the thrusters to the scene's deletion list,
// where they fade out. They run after the members ("Parallel2"), which set the bones.
class Thrusters : public ferun::scene::Container {
public:
    explicit Thrusters(Unit& member);
    ~Thrusters() override;

    // The emitters follow their bones, then both systems advance.
    void update(double frameTime) override;
    bool isDeletable() const override;

    ferun::scene::SimpleParticleSystem& getFire() const { return *fire; }
    ferun::scene::SimpleParticleSystem& getSmoke() const { return *smoke; }
    const std::vector<std::uint32_t>& getBoneIDs() const { return boneIDs; }

private:
    std::vector<std::uint32_t> boneIDs;
    std::unique_ptr<ferun::scene::SimpleParticleSystem> fire;
    std::unique_ptr<ferun::scene::SimpleParticleSystem> smoke;
    Unit& member;
};

} // namespace brennix::scene::unit::effect
