#pragma once

// Header-only: only the game scene's tests include it.
#include "Brennix/Scene/Environment.h"
#include "Brennix/Scene/PostEffect/FogOfWar.h"
#include "Brennix/Scene/PostEffect/PostEffects.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Support/GeneratedWorld.h"
#include "Ferun/Audio/Audio.h"
#include "Ferun/Audio/CachedSoundManager.h"
#include "Ferun/Audio/Mixer.h"
#include "Ferun/Audio/StreamedSoundManager.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/ColorManager.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Scene/ShadowMap.h"
#include "Ferun/Scene/SimpleParticleSystem.h"
#include "Ferun/Video/AnimationManager.h"
#include "Ferun/Video/Framebuffer.h"
#include "Ferun/Video/FramebufferManager.h"
#include "Ferun/Video/MaterialManager.h"
#include "Ferun/Video/MeshManager.h"
#include "Ferun/Video/PipelineManager.h"
#include "Ferun/Video/PrimaryCommandBuffer.h"
#include "Ferun/Video/RenderPass.h"
#include "Ferun/Video/RenderPassManager.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/ShaderManager.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/TextureManager.h"

#include "Support/VideoHarness.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace brennix::test {

// An audio system on OpenAL Soft's null output (null when it does not open), with the game's
// cached and streamed sounds loaded and the named volumes at full gain.
inline std::unique_ptr<ferun::audio::Audio> makeNullAudio(const std::vector<std::string>& volumes)
{
    ::setenv("ALSOFT_CONF", "/dev/null", 1);
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    ::setenv("ALSOFT_LOGLEVEL", "0", 1);
    // The sounds' file extensions are lowered through the locale the game installs.
    ferun::core::Core::setUTF8Locale();
    auto audio = std::make_unique<ferun::audio::Audio>();
    audio->getMixer().initialize();
    if (!audio->getMixer().isOpen()) {
        return nullptr;
    }
    for (const std::string& volume : volumes) {
        audio->getMixer().setVolume(1.0f, volume);
    }
    const std::filesystem::path sounds = std::filesystem::path(FERUN_DATA_DIRECTORY) / "Audio" / "Sounds";
    audio->getCachedSoundManager().addDirectory(sounds / "Cached");
    audio->getCachedSoundManager().loadAll(1);
    audio->getStreamedSoundManager().addDirectory(sounds / "Streamed");
    audio->getStreamedSoundManager().loadUnloaded(1);
    return audio;
}

// The game scene set up on the virtual display over the game's own data, above a world the
// generator made of a seed (the small preset unless told), with the first player controlled;
// sounds play on the audio system given, if any. Benchmarks that time the driver's calls turn
// the validation layer off.
class GameSceneHarness {
public:
    explicit GameSceneHarness(std::uint32_t seed = 5, std::uint32_t size = 0, ferun::audio::Audio* audio = nullptr,
                              bool validation = true, std::unique_ptr<ferun::video::WindowSystem> windowSystem = nullptr)
        : video(options(validation, std::move(windowSystem))), world(seed, 2, size)
    {
        ferun::core::Configuration& configuration = video.getCore().getConfiguration();
        configuration.set("Video/MultiThreadedRendering", "0");
        configuration.set("Video/ShadowQuality", "0");
        // The game's own defaults of the day's cycle.
        configuration.set("Video/FixedTimeOfDay", "0");
        configuration.set("Video/FixedTimeOfDayAt", "0.5");
        // The game's own defaults of the map aids.
        configuration.set("Video/ShowCliffHighlights", "1");
        configuration.set("Video/ShowGrid", "0");
        // The switchable post effects off: the pictures the tests compare are the map's own.
        for (const char* effect : {"Video/CloudShadows", "Video/DepthFog", "Video/DepthOfField", "Video/FXAA"}) {
            configuration.set(effect, "0");
        }
        // The game's own defaults of the camera's scrolling.
        configuration.set("General/ScrollAcceleration", "0.9");
        configuration.set("General/ScrollSpeed", "0.5");
        // The named colours the overlays use.
        video.getCore().getColorManager().setFromDirectory(dataDirectory() / "Core" / "Colors");
        ferun::video::Video& engine = video.getVideo();
        // The managers' fallbacks, as the game's data load gives them.
        engine.getBlueprintManager().loadUnloaded(1);
        // The units' clips, as the game's data load adds them beside the meshes.
        engine.getAnimationManager().addDirectory(dataDirectory() / "Video" / "Animations");
        for (const auto& [name, manager] : std::vector<std::pair<const char*, ferun::core::Blueprintable*>>{
                 {"TextureManager", &engine.getTextureManager()},
                 {"MeshManager", &engine.getMeshManager()},
                 {"AnimationManager", &engine.getAnimationManager()},
                 {"MaterialManager", &engine.getMaterialManager()}}) {
            manager->setBlueprint(&engine.getBlueprintManager().get(name, false));
        }
        engine.getShaderManager().loadUnloaded(1);
        engine.getTextureManager().loadUnloaded(1);
        engine.getRenderPassManager().loadUnloaded(1);
        engine.getFramebufferManager().loadUnloaded(1);
        engine.getPipelineManager().loadUnloaded(1);
        engine.getMaterialManager().loadUnloaded(1);
        engine.getMeshManager().loadUnloaded(1);
        engine.getAnimationManager().loadUnloaded(1);
        engine.getShaderManager().buildAll(1);
        engine.getRenderPassManager().buildAll(1);
        engine.getPipelineManager().buildAll(1);
        world.get().setControlledPlayer(world.get().getPlayerManager().getAll().front());
        scene = std::make_unique<scene::Scene>(engine, audio, world.get());
        scene->getBlueprintManager().addDirectory(dataDirectory() / "Scene" / "Blueprints");
        scene->getBlueprintManager().loadUnloaded(1);
        scene->setup();
        // As the game's application: the build stops and is joined before the world empties.
        world.getApplication().worldClearing = [this] {
            if (scene) {
                scene->stopBuild();
            }
        };
    }

    GameSceneHarness(const GameSceneHarness&) = delete;
    GameSceneHarness& operator=(const GameSceneHarness&) = delete;
    ~GameSceneHarness() { scene.reset(); }

    static std::filesystem::path dataDirectory() { return FERUN_DATA_DIRECTORY; }

    // The build thread started and joined; unless told, the fog of war then shows what the
    // controlled player knows, as after the first second of play.
    void build(bool settleFog = true)
    {
        scene->buildAsync();
        scene->joinBuild();
        if (settleFog && scene->isBuilt()) {
            scene->getPostEffects().getFogOfWar().update(1.0);
        }
    }

    // What the controlled player knows, as its units' sight would give it before the first turn
    // (the generated world computes none): tiles within the first range of its start tile in
    // sight, those within the second explored, the others never seen.
    void exploreAroundStart(std::uint32_t sight, std::uint32_t explored)
    {
        world::Player& player = getWorld().getControlledPlayer();
        const world::Tile* start = player.getStartTile();
        for (world::Tile* tile : getWorld().getTileManager().getEntities()) {
            const std::uint32_t distance = start != nullptr ? tile->getDistance(*start) : explored + 1;
            player.setVisible(*tile, distance <= sight);
            player.setExplored(*tile, distance <= explored);
        }
    }

    // The weather's particles left out of the picture: the update workers' own engines place
    // them, so a frame with them differs from run to run.
    void hideWeather()
    {
        scene::Environment& environment = *scene->getEnvironment();
        for (ferun::scene::SimpleParticleSystem* system :
             {&environment.getDustDrift(), &environment.getEmberDrift(), &environment.getRain(), &environment.getSnow(),
              &environment.getSnowChunks(), &environment.getSnowDrift()}) {
            system->setVisible(false);
        }
    }

    // One frame of every queue into a one-time command buffer; the picture read back.
    const std::vector<std::uint8_t>& drawFrame()
    {
        ferun::video::Video& engine = video.getVideo();
        for (ferun::video::Framebuffer* framebuffer : engine.getFramebufferManager().getAll()) {
            if (!framebuffer->isBuilt() && framebuffer->getName() != "Display") {
                // The filters' own passes are built with their first use.
                if (framebuffer->getRenderPass() != nullptr && !framebuffer->getRenderPass()->isBuilt()) {
                    framebuffer->getRenderPass()->build();
                }
                framebuffer->build();
            }
        }
        scene->getSceneShadowMap().build();
        ferun::video::PrimaryCommandBuffer commands(engine);
        commands.setTrackingFrame(false);
        commands.build();
        commands.begin();
        scene->render(commands);
        commands.end();
        commands.submit();
        engine.getRenderer().advanceToNextFrame();
        ferun::video::Texture& picture = engine.getTextureManager().get("Display", false);
        picture.setPixelsFromImage();
        return picture.getPixels();
    }

    ferun::test::VideoHarness& getVideo() { return video; }
    world::World& getWorld() const { return world.get(); }
    TestApplication& getApplication() const { return world.getApplication(); }
    scene::Scene& get() const { return *scene; }
    // The scene goes before the harness does, as at the game's shut-down.
    void destroyScene() { scene.reset(); }

private:
    static ferun::test::VideoHarness::Options options(bool validation, std::unique_ptr<ferun::video::WindowSystem> windowSystem)
    {
        ferun::test::VideoHarness::Options options;
        options.data = dataDirectory();
        options.validation = validation;
        options.windowSystem = std::move(windowSystem);
        return options;
    }

    ferun::test::VideoHarness video;
    GeneratedWorld world;
    std::unique_ptr<scene::Scene> scene;
};

} // namespace brennix::test
