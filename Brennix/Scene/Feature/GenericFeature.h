#pragma once

#include "Brennix/Scene/Feature/Feature.h"
#include "Brennix/Scene/Scene.h"

namespace brennix::scene::feature {

// A feature drawn by the scene component T (a container, a simple model, a particle system):
// the component part is what hangs on the scene tile. Both sides ask one question when a
// removed feature may go: the manager's hand-over and the scene's deletion list get one answer.
template <class T>
class GenericFeature : public Feature, public T {
public:
    GenericFeature(Scene& scene, const world::Feature& feature) : Feature(scene, feature), T(&scene) {}

    ferun::scene::Component* getComponent() override { return this; }
    bool isDeletable() const override { return true; }
};

} // namespace brennix::scene::feature
