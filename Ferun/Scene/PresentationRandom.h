#pragma once

namespace ferun::core {
class MersenneTwister;
}

namespace ferun::scene {

// The engine every draw of the presentation takes (particles, animation variants and speeds,
// sound variants and pitches, formation jitter), through Random's overloads that name an engine.
// The calling thread's Random engine belongs to the rules: a game seeds it and replays its draws
// one for one, so a draw of the scene's on it would let what the camera shows change the game,
// and a game with a window would part from the same game played without one.
//
// One engine per thread, as the rules' own: the scene's parallel update queues draw on their
// workers. Each is made on its first use from a fixed seed, so a run's looks repeat for the same
// frames.
class PresentationRandom {
public:
    // The calling thread's presentation engine.
    static core::MersenneTwister& getEngine();
};

} // namespace ferun::scene
