#pragma once

#include <functional>
#include <string>
#include <vector>

namespace ferun::core {
class Configuration;
class Language;
} // namespace ferun::core

namespace brennix::world {

// What the world needs of the program that runs it, and nothing more: the language texts its
// hints are made of and the settings its games start from. The game's application implements
// it over the engine core; a headless program or a test implements it with a table and a
// configuration of its own, so a world needs no window, no platform and no network. Services of
// the distribution platforms (achievements, statistics) join here as the world needs them.
class Application {
public:
    Application() = default;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    virtual ~Application() = default;

    virtual ferun::core::Language& getLanguage() const = 0;
    virtual ferun::core::Configuration& getConfiguration() const = 0;
    // The names of the mods loaded for this run, in load order; a game records them.
    virtual std::vector<std::string> getModNames() const { return {}; }
    // The step that ends the program when it crashes while a game's map is made or a game is
    // loaded (the game's switches the installed mods off for the next start); empty for the
    // engine's own.
    virtual std::function<void()> getGameCrashTerminateFunction() const { return {}; }
    // Called on the clearing thread as the world starts to empty, before it takes its locks: what
    // reads the world on threads of its own without them (the game's scene build) stops and joins.
    virtual void onWorldClearing() {}
};

} // namespace brennix::world
