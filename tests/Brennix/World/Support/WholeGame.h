#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace brennix::world {
class Player;
class World;
namespace parameter {
class WorldParameters;
}
} // namespace brennix::world

namespace brennix::test {

// A whole game of computer players, made and played as the game itself does it: the world's
// new-game code draws the map, the neutral player and every start from the seed, and each frame
// is one call of World::update with a fixed time step, the frames waiting while the computer
// players think. It needs nothing but the world and the engine, so the benchmarks play the same
// games as the tests.
class WholeGame {
public:
    struct Setup {
        // One computer player of each faction, in seat order (the neutral player comes with
        // the map).
        std::vector<std::string> factions;
        // The id of the map size option.
        std::uint32_t size = 0;
        std::uint32_t seed = 1;
        std::size_t workers = 1;
    };

    // What one turn's frames came to.
    struct TurnOutcome {
        bool ended = false;
        // Frames of the world's own (not those waiting for the computer players' workers).
        std::uint32_t frames = 0;
        // Why the turn did not end: its number and group and the actors its end waited on, with
        // their orders.
        std::string failure;
    };

    // Seconds of game time per frame.
    static constexpr double frameTime = 1.0;
    // Frames a turn may take before it counts as stalled: a turn of a small game takes a few
    // dozen, one in which every order waits a whole minute of frames a few hundred.
    static constexpr std::uint32_t frameLimit = 4000;

    // The options a new player of the game starts with, for the lists a world without settings
    // would leave at their last option; no turn timer.
    static void chooseTheGamesDefaults(world::parameter::WorldParameters& parameters);

    // Starts the new game in the world, which has its data loaded and no game, with the game's
    // default options.
    WholeGame(world::World& world, const Setup& setup);
    // Plays on the game the world holds (a loaded save): its computer players other than the
    // neutral one are the seats.
    WholeGame(world::World& world, std::size_t workers);

    world::World& get() const { return world; }
    std::uint32_t getTurn() const;
    // The computer players of the seats, in seat order.
    const std::vector<world::Player*>& getSeats() const { return seats; }
    // Some seat has won the game.
    bool isWon() const;

    // Plays frames until the turn number grows; after limit frames the turn has failed.
    TurnOutcome playTurn(std::uint32_t limit = frameLimit);
    // One frame, and then the frames in which the workers think until they are done.
    void playFrame();
    // What the computer players' passes have held the world up for since the game began here
    // (each pass from its start to the end of its apply, the frames around them left out).
    std::chrono::steady_clock::duration getThinkingTime() const { return thinking; }
    // The processor time of the whole program over the same frames: the workers' thinking, the
    // frames that wait for them and the apply. Unlike the time on the clock it does not count
    // the spans in which a busy machine runs other programs.
    std::chrono::nanoseconds getThinkingProcessorTime() const { return thinkingProcessor; }

private:
    world::World& world;
    std::vector<world::Player*> seats;
    std::chrono::steady_clock::duration thinking{};
    std::chrono::nanoseconds thinkingProcessor{};
};

} // namespace brennix::test
