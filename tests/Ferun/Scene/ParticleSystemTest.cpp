#include "Ferun/Scene/AnimatedParticleSystem.h"

#include "Ferun/Core/Random.h"
#include "Ferun/Scene/AttractionParticleAffector.h"
#include "Ferun/Scene/BoxParticleEmitter.h"
#include "Ferun/Scene/Camera.h"
#include "Ferun/Scene/ColorParticleAffector.h"
#include "Ferun/Scene/Factory.h"
#include "Ferun/Scene/GravityParticleAffector.h"
#include "Ferun/Scene/PresentationRandom.h"
#include "Ferun/Scene/RotationParticleAffector.h"
#include "Ferun/Scene/ScaleParticleAffector.h"
#include "Ferun/Scene/Scene.h"
#include "Ferun/Scene/SimpleParticleSystem.h"
#include "Ferun/Scene/SphereParticleEmitter.h"
#include "Ferun/Scene/TranslationParticleAffector.h"
#include "Ferun/Video/Mesh.h"
#include "Ferun/Video/PNG.h"
#include "Ferun/Video/PrimaryCommandBuffer.h"
#include "Ferun/Video/RenderQueueManager.h"

#include "Support/ExceptionChain.h"
#include "Support/LogCapture.h"
#include "Support/SceneTargets.h"
#include "Support/VideoHarness.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

using ferun::core::Vector;
using ferun::scene::Particle;
using ferun::scene::ParticleSystem;
using ferun::scene::Scene;
using ferun::test::VideoHarness;

namespace {

const std::filesystem::path particleTestData = FERUN_SCENE_TEST_DATA;
const std::filesystem::path embers = std::filesystem::path(FERUN_DATA_DIRECTORY) / "Scene/Blueprints/Effects/Embers.xml";

boost::property_tree::ptree parse(const std::string& xml)
{
    boost::property_tree::ptree tree;
    std::istringstream stream(xml);
    boost::property_tree::read_xml(stream, tree);
    return tree;
}

// Configures the object from the first element of the XML text.
template<class T>
void read(T& object, const std::string& xml)
{
    const boost::property_tree::ptree tree = parse(xml);
    object.deserialize(*tree.begin());
}

// The queue the game's particle effects name; a scene holds it before anything names it.
void addParticlesQueue(Scene& scene)
{
    if (scene.getRenderQueueManager().find("Particles") == nullptr) {
        scene.getRenderQueueManager().add(std::make_unique<ferun::video::RenderQueue>(scene.getVideo(), "Particles"));
    }
}

// The game's ember effect, read as the scene reads its blueprints.
void readEmbers(ferun::scene::AnimatedParticleSystem& system)
{
    addParticlesQueue(*system.getScene());
    boost::property_tree::ptree tree;
    boost::property_tree::read_xml(embers.string(), tree);
    for (const auto& node : tree) {
        if (node.first == "animatedParticleSystem") {
            system.deserialize(node);
        }
    }
}

Particle makeParticle(const Vector& position, float age, float lifetime)
{
    Particle particle;
    particle.position = particle.origin = position;
    particle.age = age;
    particle.lifetime = lifetime;
    particle.size = Vector(1, 1, 1, 1);
    particle.direction = Vector(1, 0, 0, 1);
    particle.secondAxis = Vector(0, 1, 0, 1);
    particle.thirdAxis = Vector(0, 0, 1, 1);
    return particle;
}

void expectNear(const Vector& actual, const Vector& expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// The window-less video system is enough for everything but drawing; the game's materials are
// registered (not loaded) so that scene files can name them.
struct ParticleFixture : ::testing::Test {
    ParticleFixture()
    {
        harness.getVideo().getMaterialManager().addDirectory(std::filesystem::path(FERUN_DATA_DIRECTORY) /
                                                             "Video/Materials");
        addParticlesQueue(scene);
    }
    VideoHarness harness{VideoHarness::withoutWindow()};
    Scene scene{harness.getVideo(), nullptr};
};

using ParticleSystems = ParticleFixture;

} // namespace

TEST_F(ParticleSystems, EmittersBurstAtTheirSpawnTimesAndRunOutOfShots)
{
    ferun::scene::SimpleParticleSystem system(&scene);
    auto owned = std::make_unique<ferun::scene::BoxParticleEmitter>(&scene);
    ferun::scene::BoxParticleEmitter& emitter = *owned;
    read(emitter, "<boxEmitter spawn=\"4\" interval=\"1\" shots=\"1\" randomSpawnTimes=\"false\"/>");
    system.addEmitter(std::move(owned));
    ASSERT_EQ(emitter.getParent(), &system);
    std::vector<Particle> particles;
    // A new emitter bursts at once; the times 0 and 0.25 have come after 0.3 s.
    emitter.emit(particles, 0.3);
    EXPECT_EQ(particles.size(), 2u);
    std::vector<float> pending = emitter.getSpawnTimes();
    std::sort(pending.begin(), pending.end());
    EXPECT_EQ(pending, (std::vector<float>{0.5f, 0.75f}));
    EXPECT_FALSE(emitter.isFinished());
    emitter.emit(particles, 0.5);
    EXPECT_EQ(particles.size(), 4u);
    // The only shot is spent and nothing is pending.
    EXPECT_TRUE(emitter.isFinished());
    emitter.emit(particles, 5);
    EXPECT_EQ(particles.size(), 4u);

    // Random times fall inside the interval; a disabled emitter keeps its clock.
    read(emitter, "<boxEmitter spawn=\"50\" shots=\"-1\" randomSpawnTimes=\"true\" interval=\"2\"/>");
    emitter.emit(particles, 0);
    ASSERT_EQ(emitter.getSpawnTimes().size() + particles.size(), 54u);
    for (float time : emitter.getSpawnTimes()) {
        EXPECT_TRUE(time >= 0 && time <= 2) << time;
    }
    const float elapsed = emitter.getElapsedTime();
    emitter.setEnabled(false);
    emitter.emit(particles, 1);
    EXPECT_EQ(emitter.getElapsedTime(), elapsed);
    EXPECT_TRUE(emitter.isFinished());

    // No spawn: never a particle, and without a shot limit never finished.
    read(emitter, "<boxEmitter spawn=\"0\" shots=\"-1\" interval=\"1\"/>");
    emitter.setEnabled(true);
    particles.clear();
    for (int frame = 0; frame < 5; ++frame) {
        emitter.emit(particles, 0.5);
    }
    EXPECT_TRUE(particles.empty());
    EXPECT_FALSE(emitter.isFinished());
}

TEST_F(ParticleSystems, SphereAndBoxEmittersPlaceAndAimTheirParticles)
{
    ferun::scene::SimpleParticleSystem system(&scene);
    system.setPosition(Vector(10, 0, 0));
    struct Case {
        std::string xml;
        // Checks one particle made by the emitter.
        std::function<void(const Particle&)> check;
    };
    const Case cases[] = {
        // On the equator with flow Outward: horizontal directions away from the centre.
        {"<sphereEmitter position=\"0 0 2\" emissionVolumeMin=\"-180 0 1\" emissionVolumeMax=\"180 0 1\"/>",
         [](const Particle& particle) {
             EXPECT_NEAR(particle.position.z, 2, 1e-5f);
             EXPECT_NEAR(particle.direction.z, 0, 1e-5f);
             EXPECT_NEAR(particle.direction.getLength(), 1, 1e-5f);
             const Vector fromCentre = particle.position - Vector(10, 0, 2);
             EXPECT_NEAR(fromCentre.getLength(), 1, 1e-4f);
             expectNear(particle.direction, fromCentre, "outward");
         }},
        {"<sphereEmitter flow=\"Inward\" emissionVolumeMin=\"0 90 2\" emissionVolumeMax=\"0 90 2\"/>",
         [](const Particle& particle) {
             expectNear(particle.position, Vector(10, 0, 2), "the pole");
             expectNear(particle.direction, Vector(0, 0, -1), "inward");
         }},
        {"<sphereEmitter flow=\"Directional\" flowDirection=\"0 3 0\" rotation=\"0 0 1 90\"/>",
         [](const Particle& particle) { expectNear(particle.direction, Vector(-1, 0, 0), "turned flow"); }},
        // A box of no size emits at one point, along the flow turned with the emitter.
        {"<boxEmitter position=\"1 2 3\" emissionVolumeMin=\"0.5 0 0\" emissionVolumeMax=\"0.5 0 0\" "
         "flowDirection=\"1 0 0\" rotation=\"0 0 1 90\"/>",
         [](const Particle& particle) {
             expectNear(particle.position, Vector(11, 2.5f, 3), "the box's point");
             expectNear(particle.direction, Vector(0, 1, 0), "turned flow");
         }},
    };
    for (const Case& item : cases) {
        const boost::property_tree::ptree tree = parse(item.xml);
        std::unique_ptr<ferun::scene::ParticleEmitter> emitter =
            scene.getFactory().createParticleEmitter(tree.begin()->first);
        ASSERT_NE(emitter, nullptr) << item.xml;
        emitter->deserialize(*tree.begin());
        ferun::scene::ParticleEmitter* raw = emitter.get();
        system.addEmitter(std::move(emitter));
        std::vector<Particle> particles;
        raw->emit(particles, 1);
        ASSERT_EQ(particles.size(), 5u) << item.xml;
        for (const Particle& particle : particles) {
            SCOPED_TRACE(item.xml);
            item.check(particle);
            EXPECT_EQ(particle.origin, particle.position);
            // The defaults: squared sizes of 10, a life of 1 s, a speed of 100.
            EXPECT_EQ(particle.size, Vector(10, 10, 1, 1));
            EXPECT_EQ(particle.lifetime, 1.0f);
            EXPECT_EQ(particle.speed, 100.0f);
        }
        system.clearEmitters();
    }
    EXPECT_TRUE(system.getChildren().empty());
}

TEST_F(ParticleSystems, AffectorsChangeParticlesOverTheirLives)
{
    struct Case {
        std::string xml;
        Particle particle;
        double frameTime;
        std::function<void(const Particle&)> check;
    };
    const Vector origin(0, 0, 0);
    const Case cases[] = {
        // Keys out of order are sorted when read: a quarter of the life is a quarter of the fade.
        {"<colorAffector><colors><color progress=\"1\" value=\"0 0 0 0\"/><color progress=\"0\" value=\"1 1 1 1\"/>"
         "</colors></colorAffector>",
         makeParticle(origin, 0.5f, 2), 0.1,
         [](const Particle& particle) { EXPECT_EQ(particle.color, Vector(0.75f, 0.75f, 0.75f, 0.75f)); }},
        // Before the first key the particle is left alone.
        {"<colorAffector><colors><color progress=\"0.5\" value=\"0 0 0 0\"/><color progress=\"1\" value=\"1 1 1 1\"/>"
         "</colors></colorAffector>",
         makeParticle(origin, 0.2f, 1), 0.1, [](const Particle& particle) { EXPECT_EQ(particle.color, Vector(1, 1, 1, 1)); }},
        {"<scaleAffector><scales><scale progress=\"0\" value=\"1 2\"/><scale progress=\"1\" value=\"3 4\"/></scales>"
         "</scaleAffector>",
         makeParticle(origin, 0.5f, 1), 0.1, [](const Particle& particle) { EXPECT_EQ(particle.size, Vector(1, 1, 2, 3)); }},
        {"<translationAffector><translations><translation progress=\"0\" value=\"2 0 0\"/>"
         "<translation progress=\"1\" value=\"4 0 -2\"/></translations></translationAffector>",
         makeParticle(origin, 0.5f, 1), 0.5,
         [](const Particle& particle) { expectNear(particle.position, Vector(1.5f, 0, -0.5f), "translated"); }},
        // Older particles fall faster; a newborn does not move.
        {"<gravityAffector><force value=\"0 0 -10\"/></gravityAffector>", makeParticle(origin, 0.5f, 1), 0.1,
         [](const Particle& particle) { expectNear(particle.position, Vector(0, 0, -0.5f), "fallen"); }},
        {"<gravityAffector><force value=\"0 0 -10\"/></gravityAffector>", makeParticle(origin, 0, 1), 0.1,
         [](const Particle& particle) { expectNear(particle.position, Vector(0, 0, 0), "newborn"); }},
        {"<attractionAffector point=\"0 10 0\" speed=\"4\"/>", makeParticle(origin, 0, 1), 0.5,
         [](const Particle& particle) { expectNear(particle.position, Vector(0, 2, 0), "attracted"); }},
        // Closer than the threshold (0.001 squared): left where it is.
        {"<attractionAffector point=\"0.01 0.01 0\" speed=\"4\"/>", makeParticle(origin, 0, 1), 0.5,
         [](const Particle& particle) { expectNear(particle.position, Vector(0, 0, 0), "at the point"); }},
        // 90 degrees a second about z for a second turns the direction and the axes.
        {"<rotationAffector><rotations><rotation progress=\"0\" value=\"0 0 1 90\"/>"
         "<rotation progress=\"1\" value=\"0 0 1 90\"/></rotations></rotationAffector>",
         makeParticle(origin, 0.5f, 1), 1.0,
         [](const Particle& particle) {
             expectNear(particle.direction, Vector(0, 1, 0), "direction");
             expectNear(particle.secondAxis, Vector(-1, 0, 0), "second axis");
             expectNear(particle.thirdAxis, Vector(0, 0, 1), "third axis");
         }},
        // In the particle's own frame the axis x is its direction: the direction stays put.
        {"<rotationAffector particleOrigin=\"true\"><rotations><rotation progress=\"0\" value=\"1 0 0 90\"/>"
         "<rotation progress=\"1\" value=\"1 0 0 90\"/></rotations></rotationAffector>",
         makeParticle(origin, 0.5f, 1), 1.0,
         [](const Particle& particle) {
             expectNear(particle.direction, Vector(1, 0, 0), "direction");
             expectNear(particle.secondAxis, Vector(0, 0, 1), "second axis");
         }},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.xml);
        const boost::property_tree::ptree tree = parse(item.xml);
        std::unique_ptr<ferun::scene::ParticleAffector> affector =
            scene.getFactory().createParticleAffector(tree.begin()->first);
        ASSERT_NE(affector, nullptr);
        affector->deserialize(*tree.begin());
        std::vector<Particle> particles{item.particle};
        affector->affect(particles, item.frameTime);
        item.check(particles[0]);
    }

    // One key is read without complaint and fails at the first affect; a key lacking an
    // attribute fails when read.
    const std::pair<std::string, std::string> oneKey[] = {
        {"<colorAffector><colors><color progress=\"0\" value=\"1 1 1 1\"/></colors></colorAffector>", "colors"},
        {"<rotationAffector><rotations/></rotationAffector>", "rotations"},
        {"<scaleAffector/>", "scales"},
        {"<translationAffector><translations><scale progress=\"0\" value=\"1\"/>"
         "<translation progress=\"1\" value=\"1\"/></translations></translationAffector>",
         "translations"},
    };
    for (const auto& [xml, name] : oneKey) {
        const boost::property_tree::ptree tree = parse(xml);
        std::unique_ptr<ferun::scene::ParticleAffector> affector =
            scene.getFactory().createParticleAffector(tree.begin()->first);
        affector->deserialize(*tree.begin());
        std::vector<Particle> particles{makeParticle(origin, 0.5f, 1)};
        EXPECT_TRUE(ferun::test::endsWith(ferun::test::messageOf([&] { affector->affect(particles, 0.1); }),
                                          "Assertion \"" + name + ".size() >= 2\" failed."))
            << xml;
    }
    ferun::scene::ColorParticleAffector color;
    EXPECT_NE(ferun::test::anyMessageOf([&] { read(color, "<colorAffector><colors><color value=\"1\"/></colors></colorAffector>"); })
                  .find("No such node"),
              std::string::npos);
}

TEST_F(ParticleSystems, AgeMoveAndDieByTheLastTakingTheirPlace)
{
    ferun::scene::SimpleParticleSystem system(&scene);
    system.setSorted(false);
    std::vector<Particle>& particles = system.getParticles();
    particles = {makeParticle(Vector(0, 0, 0), 0, 0.5f), makeParticle(Vector(1, 0, 0), 0, 1),
                 makeParticle(Vector(2, 0, 0), 0, 2)};
    particles[2].speed = 2;
    system.update(0.5);
    // An age equal to the lifetime survives the frame.
    ASSERT_EQ(particles.size(), 3u);
    expectNear(particles[2].position, Vector(3, 0, 0), "moved along its direction");
    system.update(0.25);
    // The first died and the last took its place.
    ASSERT_EQ(particles.size(), 2u);
    EXPECT_EQ(particles[0].lifetime, 2.0f);
    EXPECT_EQ(particles[1].lifetime, 1.0f);
    EXPECT_EQ(system.getMesh()->getVertices().getData().size(), 2u * 4 * 9);
    system.update(1.5);
    EXPECT_TRUE(particles.empty());
    EXPECT_TRUE(system.getMesh()->getVertices().getData().empty());
    EXPECT_TRUE(system.getMesh()->getIndices()->getData().empty());
    // Without emitters or particles the system is finished.
    EXPECT_TRUE(system.isDeletable());
}

TEST_F(ParticleSystems, QuadsFaceTheirWayAndShowTheirCellAndFrames)
{
    ferun::scene::Camera camera(&scene);
    camera.setPosition(Vector(-10, 0, 0));
    camera.lookAt(Vector(0, 0, 0), Vector(0, 0, 1));
    scene.setCamera(&camera);

    // A 2 x 2 variation grid, the cell of column 1 and row 0, a quad hanging below-right of
    // the particle, spanned by the particle's own axes.
    ferun::scene::SimpleParticleSystem simple(&scene);
    read(simple, "<system variationCount=\"2 2\" particleAlignment=\"TopLeft\" particleOrientation=\"Self\"/>");
    Particle particle = makeParticle(Vector(0, 0, 0), 0, 1);
    particle.size = Vector(2, 4, 0.5f, 1);
    particle.variationColumn = 1;
    particle.color = Vector(0.1f, 0.2f, 0.3f, 0.4f);
    simple.getParticles() = {particle};
    simple.updateMesh();
    const std::vector<float> expectedSimple = {
        0, 0, -4, 0.5f, 0.5f, 0.1f, 0.2f, 0.3f, 0.4f, // corner 0: bottom left
        0, 1, -4, 1, 0.5f, 0.1f, 0.2f, 0.3f, 0.4f,    // corner 1: bottom right
        0, 1, 0, 1, 0, 0.1f, 0.2f, 0.3f, 0.4f,        // corner 2: top right
        0, 0, 0, 0.5f, 0, 0.1f, 0.2f, 0.3f, 0.4f};    // corner 3: top left
    EXPECT_EQ(simple.getMesh()->getVertices().getData(), expectedSimple);
    EXPECT_EQ(simple.getMesh()->getIndices()->getData(), (std::vector<std::uint32_t>{0, 1, 2, 2, 3, 0}));

    // Billboarded quads lie in the camera's y-z plane (it looks along x), whatever the
    // particle's axes; with relative particles they follow the system.
    read(simple, "<system particleAlignment=\"MiddleCenter\" particleOrientation=\"Billboarded\" "
                 "relativeParticles=\"true\" position=\"0 5 0\"/>");
    simple.updateMesh();
    for (std::size_t vertex = 0; vertex < 4; ++vertex) {
        EXPECT_NEAR(simple.getMesh()->getVertices().getData()[vertex * 9], 0, 1e-5f);
        EXPECT_NEAR(std::abs(simple.getMesh()->getVertices().getData()[vertex * 9 + 1] - 5), 0.5f, 1e-5f);
    }

    // A 2 x 2 flip-book played once over the life: at 0.5 of it, t = 1.5 blends frame 1 (top
    // right) halfway into frame 2 (bottom left).
    ferun::scene::AnimatedParticleSystem animated(&scene);
    read(animated, "<system frameCount=\"2 2\" loops=\"1\" particleOrientation=\"Self\"/>");
    EXPECT_EQ(animated.getFrameTotal(), 4);
    Particle playing = makeParticle(Vector(0, 0, 0), 0.5f, 1);
    animated.getParticles() = {playing};
    animated.updateMesh();
    const std::vector<float>& vertices = animated.getMesh()->getVertices().getData();
    ASSERT_EQ(vertices.size(), 4u * 12);
    // Corner 3 (top left) carries the frames' top-left corners.
    const float* topLeft = &vertices[3 * 12];
    EXPECT_EQ(std::vector<float>(topLeft + 3, topLeft + 8), (std::vector<float>{0.5f, 0, 0, 0.5f, 0.5f}));
    const float* bottomRight = &vertices[1 * 12];
    EXPECT_EQ(std::vector<float>(bottomRight + 3, bottomRight + 8), (std::vector<float>{1, 0.5f, 0.5f, 1, 0.5f}));

    // Sorted farthest first.
    ferun::scene::SimpleParticleSystem sorted(&scene);
    sorted.getParticles() = {makeParticle(Vector(-5, 0, 0), 0, 9), makeParticle(Vector(5, 0, 0), 0, 9),
                             makeParticle(Vector(0, 0, 0), 0, 9)};
    for (Particle& item : sorted.getParticles()) {
        item.speed = 0;
    }
    sorted.update(0.1);
    EXPECT_EQ(sorted.getParticles()[0].position.x, 5);
    EXPECT_EQ(sorted.getParticles()[1].position.x, 0);
    EXPECT_EQ(sorted.getParticles()[2].position.x, -5);
    EXPECT_EQ(sorted.getParticles()[0].distance, 225);
}

TEST_F(ParticleSystems, ReadFromSceneXMLWithWarningsAndRefusals)
{
    ferun::test::LogCapture log;
    ferun::scene::AnimatedParticleSystem system(&scene);
    readEmbers(system);
    ASSERT_EQ(system.getEmitters().size(), 2u);
    EXPECT_NE(dynamic_cast<ferun::scene::SphereParticleEmitter*>(system.getEmitters()[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<ferun::scene::BoxParticleEmitter*>(system.getEmitters()[1].get()), nullptr);
    EXPECT_EQ(system.getChildren().size(), 2u);
    ASSERT_EQ(system.getAffectors().size(), 6u);
    EXPECT_NE(dynamic_cast<ferun::scene::ColorParticleAffector*>(system.getAffectors()[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<ferun::scene::AttractionParticleAffector*>(system.getAffectors()[5].get()), nullptr);
    EXPECT_EQ(system.getFrameTotal(), 4);
    EXPECT_NE(system.getMaterial(), nullptr);
    EXPECT_EQ(system.getRenderQueues().size(), 1u);
    EXPECT_EQ(log.getText().find("Invalid"), std::string::npos) << log.getText();

    // Unknown names warn and are skipped; a bad orientation keeps the one before.
    read(system, "<system particleOrientation=\"Sideways\"><affectors><GravityAffector/><scaleAffector/></affectors>"
                 "<emitters><coneEmitter/></emitters></system>");
    EXPECT_TRUE(log.contains("Invalid particle affector \"GravityAffector\"."));
    EXPECT_TRUE(log.contains("Invalid particle emitter \"coneEmitter\"."));
    EXPECT_TRUE(log.contains("Invalid particle orientation \"Sideways\"."));
    EXPECT_EQ(system.getAffectors().size(), 1u);
    EXPECT_TRUE(system.getEmitters().empty());
    EXPECT_EQ(system.getParticleOrientation(), ferun::scene::ParticleOrientation::Billboarded);

    // Counts that would divide by zero, and loops that never play, are refused.
    const std::pair<std::string, std::string> refused[] = {
        {"<system particleAlignment=\"Middle\"/>", "Unknown alignment \"Middle\"."},
        {"<system loops=\"0\"/>", "Assertion \"loops > 0.f\" failed."},
        {"<system variationCount=\"0 2\"/>", "Invalid variation count \"0 2 0 1\"."},
        {"<system frameCount=\"0.5 4\"/>", "Invalid frame count \"0.5 4 0 1\"."},
        {"<system><emitters><boxEmitter spawn=\"4000000000\"/></emitters></system>", "Spawn 4000000000 exceeds 65536."},
    };
    for (const auto& [xml, message] : refused) {
        EXPECT_TRUE(ferun::test::endsWith(ferun::test::messageOf([&] { read(system, xml); }), message))
            << xml << ": " << ferun::test::messageOf([&] { read(system, xml); });
    }
    EXPECT_EQ(system.getFrameTotal(), 4);
    EXPECT_EQ(system.getLoops(), 1.0f);
}

TEST_F(ParticleSystems, OneSeedGivesTheSameParticlesAndQuads)
{
    auto run = [this] {
        ferun::scene::PresentationRandom::getEngine().seed(44);
        ferun::scene::AnimatedParticleSystem system(&scene);
        readEmbers(system);
        for (int frame = 0; frame < 40; ++frame) {
            system.update(0.05);
        }
        std::vector<std::uint8_t> bytes(system.getParticles().size() * sizeof(Particle));
        std::memcpy(bytes.data(), system.getParticles().data(), bytes.size());
        const std::vector<float>& vertices = system.getMesh()->getVertices().getData();
        bytes.insert(bytes.end(), reinterpret_cast<const std::uint8_t*>(vertices.data()),
                     reinterpret_cast<const std::uint8_t*>(vertices.data() + vertices.size()));
        return std::make_pair(system.getParticles().size(), bytes);
    };
    const auto first = run();
    // Two seconds of even bursts (12 and 8 a second, living 1 to 2 s): the same draws made the
    // same particles and quads.
    EXPECT_GT(first.first, 10u);
    EXPECT_EQ(run(), first);
}

TEST_F(ParticleSystems, FinishedSystemIsDeletedByTheScenesWalk)
{
    auto owned = std::make_unique<ferun::scene::SimpleParticleSystem>(&scene);
    ferun::scene::SimpleParticleSystem& system = *owned;
    read(system, "<system><renderQueues><renderQueue>Particles</renderQueue></renderQueues>"
                 "<updateQueues><updateQueue>Parallel0</updateQueue></updateQueues>"
                 "<emitters><sphereEmitter shots=\"1\" spawn=\"3\" randomSpawnTimes=\"false\" interval=\"0.3\" "
                 "particleLifeTimeMin=\"0.5\" particleLifeTimeMax=\"0.5\"/></emitters></system>");
    scene.add(system);
    ferun::video::Mesh* mesh = system.getMesh();
    const std::string meshName = mesh->getName();
    EXPECT_EQ(scene.getVideo().getMeshManager().find(meshName), mesh);
    // Nothing to draw yet: the walk leaves it out of its queue.
    scene.render();
    EXPECT_TRUE(scene.getDrawList().empty());
    scene.addToDeletionQueue(std::move(owned));
    // Spawn times 0, 0.1 and 0.2: two have come in the first step.
    scene.update(0.15);
    EXPECT_EQ(system.getParticles().size(), 2u);
    EXPECT_EQ(scene.getDeletionQueueSize(), 1u);
    int frames = 1;
    while (scene.getDeletionQueueSize() != 0 && frames < 20) {
        scene.update(0.15);
        ++frames;
    }
    // The last particle, born at 0.3 s, dies when older than 0.5 s: the fifth step (0.75 s) ends it
    // and the walk after it deletes the system.
    EXPECT_EQ(frames, 5);
    EXPECT_EQ(scene.getDeletionQueueSize(), 0u);
    EXPECT_TRUE(scene.getChildren().empty());
    EXPECT_EQ(scene.getVideo().getMeshManager().find(meshName), nullptr);
}

TEST(ParticleSystemPictures, EmbersMatchTheirGoldenImage)
{
    VideoHarness harness;
    ferun::video::Video& video = harness.getVideo();
    {
        ferun::test::SceneTargets targets(video);
        Scene scene(video, nullptr);
        ferun::scene::Camera camera(&scene);
        // Four units across, from the coals to above the sparks.
        camera.setFrustum(ferun::scene::Camera::Bounds{-2, 30, -2, 1, 2, 2});
        camera.setPosition(Vector(0, -6, 1));
        camera.lookAt(Vector(0, 0, 1), Vector(0, 0, 1));
        scene.setCamera(&camera);
        ferun::scene::AnimatedParticleSystem system(&scene);
        readEmbers(system);
        system.setPipeline(&video.getPipelineManager().get("AnimatedParticleSystem", false));
        scene.add(system);
        // Driven here on the test's thread, whose presentation engine the seed sets: the update
        // queues' workers draw from engines of their own.
        system.clearUpdateQueues();
        ferun::scene::PresentationRandom::getEngine().seed(7);
        for (int frame = 0; frame < 12; ++frame) {
            system.update(0.1);
        }
        ASSERT_FALSE(system.getParticles().empty());

        // The walk uploads the quads and the flip-book before the pass begins.
        auto draw = [&] {
            ferun::video::PrimaryCommandBuffer commands(video);
            commands.setTrackingFrame(false);
            commands.build();
            commands.begin();
            scene.render();
            EXPECT_EQ(scene.getDrawList().size(), 1u);
            ferun::video::Framebuffer& picture = video.getFramebufferManager().get("Picture", false);
            picture.build();
            video.getRenderPassManager().get("Default", false).begin({{0.1f, 0.2f, 0.4f, 1}, commands, 0, picture});
            scene.renderQueue(commands, "Particles");
            video.getRenderPassManager().get("Default", false).end(commands);
            commands.end();
            commands.submit();
            video.getRenderer().advanceToNextFrame();
            ferun::video::Texture& texture = video.getTextureManager().get("Picture", false);
            texture.setPixelsFromImage();
            return texture.getPixels();
        };
        const std::vector<std::uint8_t> pixels = draw();

        const std::filesystem::path golden = particleTestData / "Embers.png";
        const char* write = std::getenv("FERUN_WRITE_GOLDEN");
        if (write != nullptr && std::string(write) == "1") {
            ASSERT_TRUE(ferun::video::PNG::write(golden, pixels, Vector(32, 32), 32));
        } else {
            std::vector<std::uint8_t> expected;
            Vector size;
            std::uint32_t bits = 0;
            ASSERT_TRUE(ferun::video::PNG::read(golden, expected, size, bits)) << golden;
            ASSERT_EQ(expected.size(), pixels.size());
            // Software rasterisers may round a channel differently.
            int differing = 0;
            for (std::size_t index = 0; index < pixels.size(); ++index) {
                differing += std::abs(int(pixels[index]) - int(expected[index])) > 2 ? 1 : 0;
            }
            EXPECT_EQ(differing, 0);
        }
        // Embers glow against the blue: some pixels are redder than the background.
        int warm = 0;
        for (std::size_t index = 0; index + 4 <= pixels.size(); index += 4) {
            warm += pixels[index] > pixels[index + 2] ? 1 : 0;
        }
        EXPECT_GT(warm, 5);

        // The next frame's quads go into the mesh's other buffer: the picture moves on.
        const std::uint32_t firstBuffer = system.getMesh()->getVertices().getCurrentBufferIndex();
        system.update(0.1);
        EXPECT_TRUE(draw() != pixels);
        EXPECT_NE(system.getMesh()->getVertices().getCurrentBufferIndex(), firstBuffer);
    }
    harness.destroyVideo();
    EXPECT_EQ(harness.getValidationReports(), std::vector<std::string>());
}
