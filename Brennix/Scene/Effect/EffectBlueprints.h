#pragma once

#include "Ferun/Core/MersenneTwister.h"

#include <string>

namespace ferun::core {
class Blueprint;
class Blueprintable;
} // namespace ferun::core
namespace ferun::scene {
class Component;
class Scene;
} // namespace ferun::scene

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
    // A one-shot system that no member drives runs with the scene's frames after the members and
    // their weapons ("Parallel3"), unless its blueprint named the queues itself: on no queue it
    // would never emit, never end, and stay on the deletion list for good.
    static void runWithFrames(ferun::scene::Scene& scene, ferun::scene::Component& system);
    // An engine of the effect's own, seeded from the system's random device: visual variation
    // need not repeat, only keep off the world's draws.
    static ferun::core::MersenneTwister makeEngine();
};

} // namespace brennix::scene::effect
