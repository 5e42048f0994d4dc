#pragma once

#include "Brennix/Scene/Feature/GenericFeature.h"
#include "Ferun/Scene/AnimatedModel.h"
#include "Ferun/Scene/Container.h"

#include <memory>
#include <vector>

namespace brennix::world {
class AnimalsModel;
}

namespace brennix::scene::feature {

class GroundDecal;

// A herd: one animated animal per "model" element of the model's blueprint, standing on the
// ground at its offset from the tile centre, repeating the plain idle clip and now and then,
// when its own timer has run out, one of two variations. Optionally a ground decal.
class Animals : public GenericFeature<ferun::scene::Container> {
public:
    class Model : public ferun::scene::AnimatedModel {
    public:
        Model(Scene& scene, Animals& animals);
        void update(double frameTime) override;

        double getIdleTimer() const { return idleTimer; }
        void setIdleTimer(double value) { idleTimer = value; }

    private:
        Animals& animals;
        double idleTimer;
    };

    Animals(Scene& scene, const world::Feature& feature, const world::AnimalsModel& model);
    ~Animals() override;

    // "model" elements while the blueprint is applied; others are ignored.
    void deserializeNode(const Node& node) override;

    const std::vector<std::unique_ptr<Model>>& getAnimals() const { return animals; }
    GroundDecal* getGroundDecal() const { return decal.get(); }

private:
    const world::AnimalsModel& worldModel;
    std::unique_ptr<GroundDecal> decal;
    std::vector<std::unique_ptr<Model>> animals;
    bool applying = false;
};

} // namespace brennix::scene::feature
