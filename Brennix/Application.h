#pragma once

#include "Brennix/World/Application.h"

#include <memory>
#include <string>

namespace ferun::audio {
class Audio;
}
namespace ferun::cinematics {
class Cinematics;
}
namespace ferun::core {
class Configuration;
class Core;
class Language;
} // namespace ferun::core
namespace ferun::distribution {
class Distribution;
namespace steam {
class SDK;
}
} // namespace ferun::distribution
namespace ferun::input {
class Input;
}
namespace ferun::video {
class Video;
}

namespace brennix {

class Data;

namespace gui {
class GUI;
}
namespace network {
class Network;
}
namespace scene {
class Scene;
}
namespace world {
class World;
}

// The spine of the game: owns one object per subsystem, creates them in a fixed order,
// runs the main loop and destroys them in the reverse order. The world reaches the core only
// through the world::Application side.
class Application : public world::Application {
public:
    Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    ~Application() override;

    // The world's services: the core's language texts and configuration.
    ferun::core::Language& getLanguage() const override;
    ferun::core::Configuration& getConfiguration() const override;
    std::vector<std::string> getModNames() const override;
    std::function<void()> getGameCrashTerminateFunction() const override;
    // The scene's build, if one runs, stops and is joined before the world empties.
    void onWorldClearing() override;

    // The store platform's library the distribution starts on, set before initialize (scripted
    // play); the shipped game keeps the absent one.
    void setSteamSDK(std::shared_ptr<ferun::distribution::steam::SDK> sdk) { steamSDK = std::move(sdk); }

    int run(int argc, char** argv, char** envp);
    void initialize(int argc, char** argv, char** envp);
    void quit();

    void initializeCore(int argc, char** argv, char** envp);
    void initializeDistribution();
    void initializeConfiguration();
    void initializeData();
    void initializeInput();
    void initializeVideo();
    void initializeAudio();
    // The command line's scripted start: the play report, and a game hosted or joined once the
    // main menu shows.
    void startFromCommandLine();

    // Every key's default. Without reset only missing keys are set; with it every key of the
    // section is overwritten.
    static void setConfigurationDefaults(ferun::core::Configuration& configuration,
                                         ferun::distribution::Distribution& distribution, bool reset);
    static void setAudioDefaults(ferun::core::Configuration& configuration,
                                 ferun::distribution::Distribution& distribution, bool reset);
    static void setControlsDefaults(ferun::core::Configuration& configuration,
                                    ferun::distribution::Distribution& distribution, bool reset);
    static void setGeneralDefaults(ferun::core::Configuration& configuration,
                                   ferun::distribution::Distribution& distribution, bool reset);
    static void setNetworkDefaults(ferun::core::Configuration& configuration,
                                   ferun::distribution::Distribution& distribution, bool reset);
    static void setVideoDefaults(ferun::core::Configuration& configuration,
                                 ferun::distribution::Distribution& distribution, bool reset);
    static void setWorldDefaults(ferun::core::Configuration& configuration,
                                 ferun::distribution::Distribution& distribution, bool reset);

    ferun::audio::Audio* getAudio() const { return audio.get(); }
    ferun::cinematics::Cinematics* getCinematics() const { return cinematics.get(); }
    ferun::core::Core* getCore() const { return core.get(); }
    Data* getData() const { return data.get(); }
    ferun::distribution::Distribution* getDistribution() const { return distribution.get(); }
    gui::GUI* getGUI() const { return gui.get(); }
    ferun::input::Input* getInput() const { return input.get(); }
    network::Network* getNetwork() const { return network.get(); }
    scene::Scene* getScene() const { return scene.get(); }
    ferun::video::Video* getVideo() const { return video.get(); }
    world::World* getWorld() const { return world.get(); }

private:
    std::unique_ptr<ferun::audio::Audio> audio;
    std::unique_ptr<ferun::cinematics::Cinematics> cinematics;
    std::unique_ptr<ferun::core::Core> core;
    std::unique_ptr<Data> data;
    std::unique_ptr<ferun::distribution::Distribution> distribution;
    std::shared_ptr<ferun::distribution::steam::SDK> steamSDK;
    std::unique_ptr<gui::GUI> gui;
    std::unique_ptr<ferun::input::Input> input;
    std::unique_ptr<network::Network> network;
    std::unique_ptr<scene::Scene> scene;
    std::unique_ptr<ferun::video::Video> video;
    std::unique_ptr<world::World> world;
};

} // namespace brennix
