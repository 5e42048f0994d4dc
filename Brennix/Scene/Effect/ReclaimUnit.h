#pragma once

#include "Ferun/Scene/AnimatedParticleSystem.h"
#include "Ferun/Scene/Component.h"
#include "Ferun/Scene/SimpleParticleSystem.h"

#include <memory>

namespace brennix::world {
class Tile;
}

namespace brennix::scene::unit {
class UnitScene;
}

namespace brennix::scene::effect {

// A tile marked by a unit being reclaimed by a city's buildings: lava smoke and acid explosions on
// its ground, in the tile's top layer. It owns both systems and may go once both have run out; its
// maker hands it to the scene's deletion list at once. It is no part of the tree itself.
class ReclaimUnit : public ferun::scene::Component {
public:
    // A system whose blueprints the data lacks is left out after one warning per name.
    ReclaimUnit(const unit::UnitScene& scene, const world::Tile& tile);
    ~ReclaimUnit() override;

    bool isDeletable() const override;

    // None when left out.
    ferun::scene::SimpleParticleSystem* getSmoke() const { return smoke.get(); }
    ferun::scene::AnimatedParticleSystem* getExplosions() const { return explosions.get(); }

private:
    std::unique_ptr<ferun::scene::SimpleParticleSystem> smoke;
    std::unique_ptr<ferun::scene::AnimatedParticleSystem> explosions;
};

} // namespace brennix::scene::effect
