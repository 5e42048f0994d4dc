#pragma once

#include <memory>
#include <string>

namespace ferun::video {
class Renderable;
}

namespace ferun::scene {

class AnimatedModel;
class Scene;
class SimpleModel;

// Turns the names written in scene XML into objects: the proxies that draw a model in a
// render queue (its shadow occluder). The game installs a derived factory for its own names.
class Factory {
public:
    explicit Factory(Scene* scene) : scene(scene) {}
    virtual ~Factory() = default;

    // "SimpleModelOccluder"; another name warns and gives null.
    virtual std::unique_ptr<ferun::video::Renderable> createRenderableProxy(SimpleModel& model, const std::string& name);
    // "AnimatedModelOccluder"; another name warns and gives null.
    virtual std::unique_ptr<ferun::video::Renderable> createRenderableProxy(AnimatedModel& model,
                                                                            const std::string& name);

    Scene* getScene() const { return scene; }

private:
    Scene* scene;
};

} // namespace ferun::scene
