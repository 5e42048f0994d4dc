#pragma once

#include <memory>
#include <string>

namespace ferun::video {
class Renderable;
}

namespace ferun::scene {

class AnimatedModel;
class ParticleAffector;
class ParticleEmitter;
class Scene;
class SimpleModel;

// Turns the names written in scene XML into objects: the affectors and emitters of particle
// systems and the proxies that draw a model in a render queue (its shadow occluder). The game
// installs a derived factory for its own names, which asks this one for the rest.
class Factory {
public:
    explicit Factory(Scene* scene) : scene(scene) {}
    virtual ~Factory() = default;

    // "attractionAffector", "colorAffector", "gravityAffector", "rotationAffector",
    // "scaleAffector", "translationAffector"; null for another name (the system warns).
    virtual std::unique_ptr<ParticleAffector> createParticleAffector(const std::string& name);
    // "boxEmitter", "sphereEmitter", for the factory's scene; null for another name.
    virtual std::unique_ptr<ParticleEmitter> createParticleEmitter(const std::string& name);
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
