#include "Ferun/Scene/Factory.h"

#include "Ferun/Scene/AnimatedModel.h"
#include "Ferun/Scene/AnimatedModelOccluder.h"
#include "Ferun/Scene/AttractionParticleAffector.h"
#include "Ferun/Scene/BoxParticleEmitter.h"
#include "Ferun/Scene/ColorParticleAffector.h"
#include "Ferun/Scene/GravityParticleAffector.h"
#include "Ferun/Scene/RotationParticleAffector.h"
#include "Ferun/Scene/ScaleParticleAffector.h"
#include "Ferun/Scene/Scene.h"
#include "Ferun/Scene/SimpleModel.h"
#include "Ferun/Scene/SimpleModelOccluder.h"
#include "Ferun/Scene/SphereParticleEmitter.h"
#include "Ferun/Scene/TranslationParticleAffector.h"

#include "Support/LogCapture.h"
#include "Support/VideoHarness.h"

#include <gtest/gtest.h>

using ferun::scene::Factory;
using ferun::test::VideoHarness;

namespace {

// A game's factory: one name of its own, the engine's for the rest.
class GameFactory : public Factory {
public:
    using Factory::Factory;
    using Factory::createRenderableProxy;
    std::unique_ptr<ferun::video::Renderable> createRenderableProxy(ferun::scene::SimpleModel& model,
                                                                    const std::string& name) override
    {
        ++asked;
        return Factory::createRenderableProxy(model, name);
    }
    int asked = 0;
};

} // namespace

TEST(SceneFactory, ProxiesByExactNameAndReplacedFactories)
{
    VideoHarness harness{VideoHarness::withoutWindow()};
    ferun::scene::Scene scene(harness.getVideo(), nullptr);
    ferun::scene::SimpleModel simple(&scene);
    ferun::scene::AnimatedModel animated(&scene);
    ferun::test::LogCapture log;
    auto occluder = simple.createRenderableProxy("SimpleModelOccluder");
    ASSERT_NE(dynamic_cast<ferun::scene::SimpleModelOccluder*>(occluder.get()), nullptr);
    EXPECT_EQ(occluder->getMesh(), simple.getMesh());
    EXPECT_NE(dynamic_cast<ferun::scene::AnimatedModelOccluder*>(animated.createRenderableProxy("AnimatedModelOccluder").get()),
              nullptr);
    // Names are compared exactly; the kinds do not mix.
    EXPECT_EQ(simple.createRenderableProxy("simpleModelOccluder"), nullptr);
    EXPECT_EQ(simple.createRenderableProxy("AnimatedModelOccluder"), nullptr);
    EXPECT_EQ(animated.createRenderableProxy("SimpleModelOccluder"), nullptr);
    EXPECT_TRUE(log.contains("Invalid renderable proxy \"simpleModelOccluder\" for simple model."));
    EXPECT_TRUE(log.contains("Invalid renderable proxy \"AnimatedModelOccluder\" for simple model."));
    EXPECT_TRUE(log.contains("Invalid renderable proxy \"SimpleModelOccluder\" for animated model."));

    auto game = std::make_unique<GameFactory>(&scene);
    GameFactory* installed = game.get();
    scene.setFactory(std::move(game));
    EXPECT_NE(simple.createRenderableProxy("SimpleModelOccluder"), nullptr);
    EXPECT_EQ(installed->asked, 1);
}

TEST(SceneFactory, ParticleAffectorsAndEmittersByExactName)
{
    VideoHarness harness{VideoHarness::withoutWindow()};
    ferun::scene::Scene scene(harness.getVideo(), nullptr);
    Factory& factory = scene.getFactory();
    auto gravity = factory.createParticleAffector("gravityAffector");
    ASSERT_NE(dynamic_cast<ferun::scene::GravityParticleAffector*>(gravity.get()), nullptr);
    EXPECT_EQ(static_cast<ferun::scene::GravityParticleAffector&>(*gravity).getForce(), ferun::core::Vector(0, 0, -9.81f));
    auto attraction = factory.createParticleAffector("attractionAffector");
    ASSERT_NE(dynamic_cast<ferun::scene::AttractionParticleAffector*>(attraction.get()), nullptr);
    EXPECT_EQ(static_cast<ferun::scene::AttractionParticleAffector&>(*attraction).getSpeed(), 16.0f);
    EXPECT_NE(dynamic_cast<ferun::scene::ColorParticleAffector*>(factory.createParticleAffector("colorAffector").get()), nullptr);
    EXPECT_NE(dynamic_cast<ferun::scene::RotationParticleAffector*>(factory.createParticleAffector("rotationAffector").get()),
              nullptr);
    EXPECT_NE(dynamic_cast<ferun::scene::ScaleParticleAffector*>(factory.createParticleAffector("scaleAffector").get()), nullptr);
    EXPECT_NE(dynamic_cast<ferun::scene::TranslationParticleAffector*>(
                  factory.createParticleAffector("translationAffector").get()),
              nullptr);
    auto sphere = factory.createParticleEmitter("sphereEmitter");
    ASSERT_NE(dynamic_cast<ferun::scene::SphereParticleEmitter*>(sphere.get()), nullptr);
    EXPECT_EQ(sphere->getScene(), &scene);
    EXPECT_EQ(static_cast<ferun::scene::SphereParticleEmitter&>(*sphere).getFlow(), ferun::scene::Flow::Outward);
    EXPECT_NE(dynamic_cast<ferun::scene::BoxParticleEmitter*>(factory.createParticleEmitter("boxEmitter").get()), nullptr);
    // Case and length count; the kinds do not mix.
    for (const char* name : {"GravityAffector", "gravityAffector ", "gravity", "boxEmitter", ""}) {
        EXPECT_EQ(factory.createParticleAffector(name), nullptr) << name;
    }
    for (const char* name : {"BoxEmitter", "sphereEmitters", "colorAffector", ""}) {
        EXPECT_EQ(factory.createParticleEmitter(name), nullptr) << name;
    }
}
