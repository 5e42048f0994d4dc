#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace brennix::world {

class World;

// Watches the end of the turn group for the actors that hold it up. Each busy actor's wait is
// summed from the time steps of the frames the world is given (not the wall clock, so a game
// driven faster or slower than real time waits the same), and once any actor has kept the end
// waiting for warningDelay the watch logs one warning naming those actors. It only reports: the
// group still ends only once nobody is busy, since ending it by force would cut an order short
// and leave its tiles and costs half applied.
class TurnEndWatch {
public:
    // An actor the end of the turn group waits on, as a warning or a test names it.
    struct BusyActor {
        // "building group", "city", "player" or "unit".
        std::string kind;
        std::uint32_t id = 0;
        // The name of the actor's type; empty for players.
        std::string type;
        // Player <id> "<name>", or "nobody".
        std::string owner;
        // The type name of the current order's action, or "none".
        std::string order;
    };

    // Seconds of frames a turn's end waits on one actor before the warning.
    static constexpr double warningDelay = 30.0;

    // Every busy actor, in the order the end of the turn asks them: building groups, cities,
    // players, units, each in id order.
    static std::vector<BusyActor> findBusyActors(const World& world);
    // "unit 12 Trooper of player 1 "Ada" on Move, city 3 ..."; "nobody" for an empty list.
    static std::string describe(const std::vector<BusyActor>& actors);

    // A frame that runs the update pass, with the time step the world was given.
    void addFrameTime(double elapsedTime) { unobserved += elapsedTime; }
    // A completed pass at which the group may end but actors are busy: the frames since the
    // last one count for every actor still busy; one that is no longer busy starts afresh.
    void observeBusy(const World& world);
    // The group may not end yet, has ended, or nobody is busy: every wait starts afresh.
    void reset();

    // The warning of the current wait was logged.
    bool hasWarned() const { return warned; }

private:
    // Seconds each busy actor has waited, by the index of its kind in the order above and its id.
    // The frames only count; the actors are described only for the warning.
    std::map<std::pair<std::uint8_t, std::uint32_t>, double> waits;
    double unobserved = 0.0;
    bool warned = false;
};

} // namespace brennix::world
