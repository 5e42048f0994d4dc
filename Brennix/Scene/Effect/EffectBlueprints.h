#pragma once

#include "Ferun/Core/MersenneTwister.h"

#include <string>

namespace ferun::core {
class Blueprint;
class Blueprintable;
} // namespace ferun::core
namespace ferun::scene {
class Scene;
}

namespace brennix::scene::effect {

// What the scene's effects share: their blueprints, looked up with one warning per missing name
// (a mod's effect without its blueprint shows nothing rather than failing the unit), and the
// random engines they draw from. An effect never draws from its thread's engine: on the main
// thread that one belongs to the world's rules, and a visual draw there would change the game.
class EffectBlueprints {
public:
    // The blueprint of the name, or null after one warning per name.
    static ferun::core::Blueprint* find(ferun::scene::Scene& scene, const std::string& name);
    // Builds the object from the named blueprint once; false (after the warning) when it is missing.
    static bool apply(ferun::scene::Scene& scene, ferun::core::Blueprintable& object, const std::string& name);
    // An engine of the effect's own, seeded from the system's random device: visual variation
    // need not repeat, only keep off the world's draws.
    static ferun::core::MersenneTwister makeEngine();
};

} // namespace brennix::scene::effect
