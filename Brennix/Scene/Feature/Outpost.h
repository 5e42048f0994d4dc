#pragma once

#include "Brennix/Scene/Feature/GenericFeature.h"
#include "Ferun/Scene/AnimatedModel.h"
#include "Ferun/Scene/Container.h"

#include <memory>
#include <vector>

namespace brennix::world {
class OutpostModel;
class Player;
} // namespace brennix::world

namespace brennix::scene::feature {

class GroundDecal;

// An outpost in its owner's colours: the models of the owner's faction blueprint, each idling
// through its two idle clips at a drawn speed, and an optional ground decal. Nothing shows while
// the neutral player holds it or a city stands on the tile. Captured by the player at this
// machine during play, it sounds the capture.
class Outpost : public GenericFeature<ferun::scene::Container> {
public:
    class Model : public ferun::scene::AnimatedModel {
    public:
        Model(Scene& scene, Outpost& outpost);
        void update(double frameTime) override;

    private:
        Outpost& outpost;
    };

    Outpost(Scene& scene, const world::Feature& feature, const world::OutpostModel& model);
    ~Outpost() override;

    void refresh() override;
    // "model" elements while the owner's blueprint is applied; others are ignored.
    void deserializeNode(const Node& node) override;

    const std::vector<std::unique_ptr<Model>>& getModels() const { return models; }
    const world::Player* getOwner() const { return owner; }
    GroundDecal* getGroundDecal() const { return groundDecal.get(); }

private:
    const world::OutpostModel& worldModel;
    std::unique_ptr<GroundDecal> groundDecal;
    std::vector<std::unique_ptr<Model>> models;
    const world::Player* owner = nullptr;
    bool applying = false;
};

} // namespace brennix::scene::feature
