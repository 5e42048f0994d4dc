#include "Brennix/Scene/CameraManager.h"
#include "Brennix/Scene/Cull.h"
#include "Brennix/Scene/Environment.h"
#include "Brennix/Scene/PostEffect/DepthFog.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/Scene/SnowParticleAffector.h"
#include "Brennix/Scene/SnowParticleEmitter.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Type/Map/Climate.h"
#include "Brennix/World/Type/Map/FeatureType.h"
#include "Brennix/World/Type/Map/FeatureTypeManager.h"
#include "Ferun/Audio/Audio.h"
#include "Ferun/Audio/Mixer.h"
#include "Ferun/Audio/StreamedSound.h"
#include "Ferun/Audio/StreamedSoundManager.h"
#include "Ferun/Audio/StreamedSource.h"
#include "Ferun/Core/Blueprint.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Scene/Factory.h"
#include "Ferun/Scene/Particle.h"
#include "Ferun/Scene/ParticleAffector.h"
#include "Ferun/Scene/ParticleEmitter.h"
#include "Ferun/Scene/PointLight.h"
#include "Ferun/Scene/SimpleParticleSystem.h"
#include "Ferun/Video/DepthFogFilter.h"

#include "Support/GameSceneHarness.h"
#include "Support/TempDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using brennix::scene::Environment;
using brennix::test::GameSceneHarness;
using ferun::core::Vector;

namespace {

Environment::Type makeType(const Vector& ambient, const Vector& fog)
{
    Environment::Type type;
    type.light.ambientColor = ambient;
    type.light.diffuseColor = ambient;
    type.depthFog.color = fog;
    return type;
}

bool isFinite(const Vector& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w); }

void expectNear(const Vector& actual, const Vector& expected, float tolerance, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
    EXPECT_NEAR(actual.w, expected.w, tolerance) << what;
}

} // namespace

// The light colours of two types blended and divided by their luminance (so a time of day gives
// only a hue); a blend of black stays black, never NaN; the fog is blended as it is. The sun
// runs through its four quarter offsets.
TEST(EnvironmentTest, BlendedColoursAndTheSunsPath)
{
    struct Case {
        Vector first;
        Vector second;
        float c;
        Vector light;
        Vector fog;
    };
    const float redBlue = 1 / (0.5f * 0.2126f + 0.5f * 0.0722f);
    const Case cases[] = {
        {{1, 0, 0, 0.5f}, {0, 0, 1, 1}, 0.5f, {0.5f * redBlue, 0, 0.5f * redBlue, 0.5f}, {0.5f, 0, 0.5f, 0.5f}},
        {{0.2f, 0.2f, 0.2f, 1}, {0.2f, 0.2f, 0.2f, 1}, 0.3f, {1, 1, 1, 1}, {0.2f, 0.2f, 0.2f, 1}},
        {{0, 0, 0, 1}, {0, 0, 0, 1}, 0.5f, {0, 0, 0, 1}, {0, 0, 0, 1}},
    };
    for (const Case& testCase : cases) {
        const Environment::Colors colors =
            Environment::blend(makeType(testCase.first, testCase.first), makeType(testCase.second, testCase.second), testCase.c);
        ASSERT_TRUE(isFinite(colors.ambient) && isFinite(colors.diffuse) && isFinite(colors.depthFog));
        expectNear(colors.ambient, testCase.light, 1e-4f, "ambient");
        expectNear(colors.diffuse, testCase.light, 1e-4f, "diffuse");
        expectNear(colors.depthFog, testCase.fog, 1e-4f, "fog");
    }

    for (std::size_t quarter = 0; quarter < 5; ++quarter) {
        expectNear(Environment::getSunOffset(0.25f * quarter), Environment::sunOffsets[quarter % 4], 0.05f, "quarter");
    }
    EXPECT_NEAR(Environment::sunOffsets[2].getLength(), 10000, 0.5f);
}

// A blueprint that lacks types gives them plain light (the climates tint nothing) and says so
// in one warning naming them all; a time of day between two black types lights the map with
// black, never NaN, through the whole frame.
TEST(EnvironmentTest, TypesTheDataLacksFallBackWithOneWarning)
{
    GameSceneHarness harness;
    brennix::scene::Scene& scene = harness.get();
    ferun::test::TempDirectory folder;
    ferun::test::writeFile(folder / "Environment.xml",
                           "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<environment>\n"
                           "    <midnight><depthFog color=\"0 0 0 1\"/>"
                           "<light ambientColor=\"0 0 0 1\" diffuseColor=\"0 0 0 1\"/></midnight>\n"
                           "    <morning><depthFog color=\"0 0 0 1\"/>"
                           "<light ambientColor=\"0 0 0 1\" diffuseColor=\"0 0 0 1\"/></morning>\n"
                           "    <midday><light ambientColor=\"1 1 1 1\" diffuseColor=\"1 1 1 1\"/></midday>\n"
                           "</environment>\n");
    ferun::core::BlueprintManager& blueprints = scene.getBlueprintManager();
    // The scene's own environment keeps the data's blueprint alive; it goes back in at the end.
    std::unique_ptr<ferun::core::Blueprint> data = blueprints.remove("Environment");
    ASSERT_NE(data, nullptr);
    blueprints.add(std::make_unique<ferun::core::Blueprint>("Environment", folder / "Environment.xml"))->load();
    const std::size_t linesBefore = harness.getVideo().getLog().getLines().size();
    {
        Environment lacking(scene);
        const std::vector<std::string> lines = harness.getVideo().getLog().getLines();
        const auto warnings = std::count_if(lines.begin() + static_cast<std::ptrdiff_t>(linesBefore), lines.end(),
                                            [](const std::string& line) {
                                                return line.find("The environment has no type") != std::string::npos;
                                            });
        EXPECT_EQ(warnings, 1);
        const auto warning = std::find_if(lines.begin() + static_cast<std::ptrdiff_t>(linesBefore), lines.end(), [](const std::string& line) {
            return line.find("The environment has no type") != std::string::npos;
        });
        ASSERT_NE(warning, lines.end());
        for (const char* name : {"evening", "arctic", "desert", "temperate", "tropical", "volcanic"}) {
            EXPECT_NE(warning->find(std::string("\"") + name + "\""), std::string::npos) << name;
        }
        for (const char* name : {"midnight", "morning", "midday"}) {
            EXPECT_EQ(warning->find(std::string("\"") + name + "\""), std::string::npos) << name;
        }
        expectNear(lacking.getType("evening").light.ambientColor, Vector(0.25f, 0.25f, 0.25f, 1), 1e-6f, "evening");
        expectNear(lacking.getType("tropical").light.diffuseColor, Vector(1, 1, 1, 1), 1e-6f, "tropical");
        expectNear(lacking.getType("midday").light.ambientColor, Vector(1, 1, 1, 1), 1e-6f, "midday read");

        // Half way from midnight to morning: both black, luminance 0.
        lacking.setTimeOfDay(0.125f);
        lacking.update(0);
        const ferun::scene::PointLight& light = scene.getSceneLight();
        for (const Vector& color : {light.getAmbient(), light.getDiffuse(), light.getSpecular()}) {
            ASSERT_TRUE(isFinite(color));
            expectNear(color, Vector(0, 0, 0, 1), 1e-6f, "black light");
        }
        const ferun::core::Color& fog = scene.getPostEffects().getDepthFog().getDepthFogFilter().color;
        EXPECT_TRUE(std::isfinite(fog.r) && std::isfinite(fog.g) && std::isfinite(fog.b) && std::isfinite(fog.a));
    }
    blueprints.remove("Environment");
    blueprints.add(std::move(data));
}

// Snow spirals down 2000 units over a particle's life around its start, n turns on radius r.
TEST(EnvironmentTest, SnowSpiralsDown)
{
    brennix::scene::SnowParticleAffector affector;
    std::vector<ferun::scene::Particle> particles(3);
    const float ages[] = {0, 2.5f, 10};
    for (std::size_t index = 0; index < particles.size(); ++index) {
        particles[index].origin = Vector(100, 200, 2000, 1);
        particles[index].direction = Vector(2, 50, 0, 1);
        particles[index].lifetime = 10;
        particles[index].age = ages[index];
    }
    affector.affect(particles, 0.1);
    expectNear(particles[0].position, Vector(150, 200, 2000, 1), 1e-3f, "start");
    // A quarter of the life: half a turn of two, 500 lower.
    expectNear(particles[1].position, Vector(50, 200, 1500, 1), 1e-2f, "quarter");
    expectNear(particles[2].position, Vector(150, 200, 0, 1), 1e-2f, "end");
}

// The day starts at 0.375 and comes round in 1440 seconds; the light takes the time of day's
// hue tinted by the climate under the camera, its specular colour their sum, the depth fog its
// colour; the sun stands at its offset from the look-at point. Weather comes to the tiles whose
// climate weight passes 0.25, its interval shortened by the weight, and falls only on explored
// tiles in view. A fixed time of day stays where the settings put it.
TEST(EnvironmentTest, DayClimateAndWeather)
{
    GameSceneHarness harness;
    brennix::scene::Scene& scene = harness.get();
    harness.exploreAroundStart(2, 4);
    harness.build();
    Environment& environment = *scene.getEnvironment();
    EXPECT_FLOAT_EQ(environment.getTimeOfDay(), 0.375f);
    // The game's factory makes the snow's emitter and affector by their exact names, as the snow's
    // blueprints name them, and leaves every other name to the engine's.
    ASSERT_FALSE(environment.getSnow().getAffectors().empty());
    EXPECT_NE(dynamic_cast<const brennix::scene::SnowParticleAffector*>(environment.getSnow().getAffectors().front().get()),
              nullptr);
    ferun::scene::Factory& factory = scene.getFactory();
    EXPECT_NE(dynamic_cast<brennix::scene::SnowParticleEmitter*>(factory.createParticleEmitter("snowEmitter").get()), nullptr);
    EXPECT_NE(dynamic_cast<brennix::scene::SnowParticleAffector*>(factory.createParticleAffector("snowAffector").get()),
              nullptr);
    EXPECT_EQ(factory.createParticleEmitter("SnowEmitter"), nullptr);
    EXPECT_EQ(factory.createParticleAffector("SnowAffector"), nullptr);
    EXPECT_EQ(dynamic_cast<brennix::scene::SnowParticleEmitter*>(factory.createParticleEmitter("sphereEmitter").get()),
              nullptr);
    EXPECT_NE(factory.createParticleEmitter("sphereEmitter"), nullptr);
    scene.update(0.5);
    const Vector ambient = scene.getSceneLight().getAmbient();
    scene.update(1440);
    EXPECT_NEAR(environment.getTimeOfDay(), 0.375f + 0.5f / 1440, 1e-5f);
    expectNear(scene.getSceneLight().getAmbient(), ambient, 1e-3f, "a day later");

    environment.setTimeOfDay(0.125f);
    scene.update(0);
    const Vector lookAt = scene.getCameraManager().getLookAt();
    const brennix::world::ClimateSample climate = harness.getWorld().getClimate().getClimateAt(lookAt);
    const Environment::Colors blended = Environment::blend(environment.getType("midnight"), environment.getType("morning"), 0.5f);
    const std::pair<const char*, double> weights[] = {{"arctic", climate.arctic},     {"desert", climate.desert},
                                                      {"temperate", climate.mixed},   {"tropical", climate.tropical},
                                                      {"volcanic", climate.volcanic}};
    Vector ambientTint(0, 0, 0, 1);
    Vector fogTint(0, 0, 0, 1);
    for (const auto& [name, weight] : weights) {
        ambientTint += environment.getType(name).light.ambientColor * static_cast<float>(weight);
        fogTint += environment.getType(name).depthFog.color * static_cast<float>(weight);
    }
    const Vector& light = scene.getSceneLight().getAmbient();
    expectNear(light, Vector(blended.ambient.x * ambientTint.x, blended.ambient.y * ambientTint.y,
                             blended.ambient.z * ambientTint.z, 1), 1e-4f, "tinted ambient");
    const Vector& diffuse = scene.getSceneLight().getDiffuse();
    expectNear(scene.getSceneLight().getSpecular(), Vector(light.x + diffuse.x, light.y + diffuse.y, light.z + diffuse.z, 1),
               1e-5f, "specular");
    const ferun::core::Color& fog = scene.getPostEffects().getDepthFog().getDepthFogFilter().color;
    EXPECT_NEAR(fog.r, blended.depthFog.x * fogTint.x, 1e-4f);
    EXPECT_NEAR(fog.b, blended.depthFog.z * fogTint.z, 1e-4f);
    const Vector sun = scene.getSceneLight().getPosition();
    expectNear(sun - lookAt, Environment::getSunOffset(0.125f), 0.5f, "sun");

    // Every tile's weather as its climate calls for it; at least some tiles of the map have some.
    brennix::world::World& world = harness.getWorld();
    const auto* desertType = world.getFeatureTypeManager().find("Desert");
    const auto* forestType = world.getFeatureTypeManager().find("Forest");
    const auto* volcanicType = world.getFeatureTypeManager().find("Volcanic");
    const auto has = [](const brennix::world::Tile& tile, const brennix::world::FeatureType* type) {
        return type != nullptr && tile.getFeature(*type) != nullptr;
    };
    const std::vector<Environment::TileWeather>& records = environment.getTileWeather();
    std::size_t emitters = 0;
    std::size_t shown = 0;
    for (const brennix::world::Tile* tile : world.getTileManager().getEntities()) {
        ASSERT_LT(tile->getID(), records.size());
        const Environment::TileWeather& record = records[tile->getID()];
        const brennix::world::ClimateSample weights = world.getClimate().getClimateAt(tile->getPosition());
        EXPECT_EQ(record.snow != nullptr, weights.arctic > 0.25) << tile->getID();
        EXPECT_EQ(record.rain != nullptr, weights.tropical > 0.25) << tile->getID();
        EXPECT_EQ(record.dustDrift != nullptr, weights.desert > 0.25 && has(*tile, desertType) && !has(*tile, forestType));
        EXPECT_EQ(record.emberDrift != nullptr, weights.volcanic > 0.25 && has(*tile, volcanicType));
        if (record.snow != nullptr) {
            EXPECT_NEAR(record.snow->getInterval(), 1 * 0.25 / weights.arctic, 1e-4);
        }
        if (record.rain != nullptr) {
            EXPECT_NEAR(record.rain->getInterval(), 0.5 * 0.25 / weights.tropical, 1e-4);
        }
        const bool expectedShown = world.getControlledPlayer().hasExplored(*tile) && scene.getCull().isInView(tile->getID());
        EXPECT_EQ(record.shown, expectedShown);
        for (const ferun::scene::ParticleEmitter* emitter :
             {record.dustDrift, record.emberDrift, record.rain, record.snowDrift, record.snow}) {
            if (emitter != nullptr) {
                ++emitters;
                shown += emitter->isEnabled() ? 1 : 0;
                EXPECT_EQ(emitter->isEnabled(), expectedShown);
            }
        }
    }
    EXPECT_GT(emitters, 0u);
    EXPECT_EQ(environment.getSnow().getEmitters().size() + environment.getRain().getEmitters().size() +
                  environment.getDustDrift().getEmitters().size() + environment.getEmberDrift().getEmitters().size() +
                  environment.getSnowDrift().getEmitters().size(),
              emitters);
    EXPECT_GT(shown, 0u);
    EXPECT_LT(shown, emitters);
    // The weather falling in view draws cleanly.
    for (int frame = 0; frame < 10; ++frame) {
        scene.update(0.1);
    }
    EXPECT_GT(environment.getSnow().getParticles().size() + environment.getRain().getParticles().size() +
                  environment.getDustDrift().getParticles().size() + environment.getSnowDrift().getParticles().size() +
                  environment.getEmberDrift().getParticles().size(),
              0u);
    harness.drawFrame();

    ferun::core::Configuration& configuration = harness.getVideo().getCore().getConfiguration();
    configuration.set("Video/FixedTimeOfDay", "1");
    configuration.set("Video/FixedTimeOfDayAt", "1.25");
    scene.applySettings();
    scene.update(100);
    EXPECT_FLOAT_EQ(environment.getTimeOfDay(), 0.25f);
    EXPECT_TRUE(harness.getVideo().getValidationReports().empty());
}

// The ambient sounds of the explored tile under the camera play looped on their slots at the
// zoom's gain; moving to a tile with another sound in a slot fades the old one out over a second
// while the other bank fades the new one in; a tile not explored is silent.
TEST(EnvironmentTest, AmbientSoundsCrossFade)
{
    const std::unique_ptr<ferun::audio::Audio> nullAudio = brennix::test::makeNullAudio({"Ambient"});
    ASSERT_NE(nullAudio, nullptr);
    ferun::audio::Audio& audio = *nullAudio;
    GameSceneHarness harness(5, 0, &audio);
    brennix::scene::Scene& scene = harness.get();
    harness.build();
    brennix::world::World& world = harness.getWorld();
    brennix::world::Player& player = world.getControlledPlayer();

    // Two tiles the camera can look at whose sounds differ in one slot, both sounding there.
    brennix::scene::CameraManager& camera = scene.getCameraManager();
    std::vector<brennix::world::Tile*> tiles;
    for (brennix::world::Tile* tile : world.getTileManager().getEntities()) {
        const Vector clamped = camera.clamp(tile->getPosition());
        if (clamped.x == tile->getPosition().x && clamped.y == tile->getPosition().y) {
            tiles.push_back(tile);
        }
    }
    const brennix::world::Tile* from = nullptr;
    const brennix::world::Tile* to = nullptr;
    std::size_t slot = 0;
    for (const brennix::world::Tile* a : tiles) {
        const std::vector<std::string> soundsA = a->getAmbientSounds();
        for (const brennix::world::Tile* b : tiles) {
            const std::vector<std::string> soundsB = b->getAmbientSounds();
            for (std::size_t k = 0; k < soundsA.size() && from == nullptr; ++k) {
                if (!soundsA[k].empty() && !soundsB[k].empty() && soundsA[k] != soundsB[k]) {
                    from = a;
                    to = b;
                    slot = k;
                }
            }
        }
        if (from != nullptr) {
            break;
        }
    }
    ASSERT_NE(from, nullptr);
    const ferun::audio::StreamedSound* first = audio.getStreamedSoundManager().find(from->getAmbientSounds()[slot]);
    const ferun::audio::StreamedSound* second = audio.getStreamedSoundManager().find(to->getAmbientSounds()[slot]);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    Environment& environment = *scene.getEnvironment();
    const auto& banks = environment.getAmbientSoundSources();
    ASSERT_EQ(banks.size(), 2u);
    // The mixer lends its sources in one update and runs their fades in the next.
    const auto mix = [&audio] {
        audio.getMixer().update(0);
        audio.getMixer().update(1.5);
    };
    // A frame of the scene, then a second and a half of the mixer: fades have ended.
    const auto lookAt = [&](const brennix::world::Tile& tile) {
        camera.moveTo(tile.getPosition(), 0);
        scene.update(0.01);
        mix();
        ASSERT_EQ(world.getTileManager().getTileAt(camera.getLookAt()), &tile);
    };

    player.setExplored(*from, false);
    lookAt(*from);
    for (const auto& bank : banks) {
        for (const auto& source : bank) {
            EXPECT_FALSE(source->isPlaying());
        }
    }

    player.setExplored(*from, true);
    lookAt(*from);
    const ferun::audio::StreamedSource& old = *banks[0][slot];
    EXPECT_TRUE(old.isPlaying());
    EXPECT_TRUE(old.isLooping());
    EXPECT_EQ(old.getSound(), first);
    EXPECT_EQ(old.getVolumeName(), "Ambient");
    scene.update(0.01);
    EXPECT_NEAR(old.getGain(), 1 - (camera.getZoom() - 0.2), 1e-5);

    player.setExplored(*to, true);
    camera.moveTo(to->getPosition(), 0);
    scene.update(0.01);
    const ferun::audio::StreamedSource& next = *banks[1][slot];
    EXPECT_TRUE(old.isStopping());
    EXPECT_TRUE(next.isPlaying());
    EXPECT_TRUE(next.isStarting());
    EXPECT_EQ(next.getSound(), second);
    mix();
    scene.update(0.01);
    EXPECT_FALSE(old.isPlaying());
    EXPECT_TRUE(next.isPlaying());
}
