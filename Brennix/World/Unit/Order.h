#pragma once

#include <atomic>
#include <cstdint>

namespace brennix::world {

class Tile;
namespace action {
class Action;
}

// One order of an actor: one of its actions aimed at a tile, stamped with the turn and turn
// group it was given in. A plain record; the queue keeps copies.
class Order {
public:
    Order() = default;
    // On an authoritative world the order takes the next id of the process-wide counter (the
    // first order gets 1); on a replica its id is 0 (the host numbers the orders it applies).
    // The turn and turn group are the world's current ones.
    Order(action::Action& action, Tile* target);

    // Asserts "action".
    action::Action& getAction() const;
    action::Action* findAction() const { return action; }

    // The counter survives a new game; the world saves it and restores it on loading, so ids
    // stay unique across save and load.
    static std::uint32_t getLastID() { return lastID.load(); }
    static void setLastID(std::uint32_t id) { lastID.store(id); }

    action::Action* action = nullptr;
    std::uint32_t id = 0;
    std::int32_t turnGroup = 0;
    Tile* target = nullptr;
    std::int32_t turn = 0;

private:
    static std::atomic<std::uint32_t> lastID;
};

} // namespace brennix::world
