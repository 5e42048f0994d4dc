#pragma once

#include "Brennix/World/PathParameters.h"
#include "Ferun/Core/Vector.h"

#include <array>
#include <cstdint>
#include <vector>

namespace brennix::world {

class Tile;
class Unit;

// One tile's node in a pathfinder's graph, reused by every search. Its fields mean something
// only for nodes that the running search has reached. The fields a search reads for every
// neighbour it looks at come first, so they share the node's first cache line.
struct alignas(64) PathNode {
    // The search's own bookkeeping: which search last reached the node, on which list it is and
    // when it was put there (the order among equal totals).
    std::uint32_t search = 0;
    std::uint32_t order = 0;
    std::uint8_t list = 0;
    // The tile's edge flag and its axial coordinates, copied with the position: the grid never
    // changes after the map is made, so a search reads the tile itself only where the rules ask
    // more of it, and the estimate is whole-number arithmetic.
    bool onMapEdge = false;
    float cost = 0.0f;
    float estimate = 0.0f;
    float total = 0.0f;
    float movementLeft = 0.0f;
    std::uint32_t steps = 0;
    std::uint32_t turns = 0;
    std::int32_t axialQ = 0;
    std::int32_t axialR = 0;
    Tile* tile = nullptr;
    PathNode* parent = nullptr;
    std::array<PathNode*, 6> neighbors{};
    ferun::core::Vector position{0.0f, 0.0f, 0.0f, 1.0f};
};

// A search's answer: the nodes from the start to the end, and the target to attack or capture
// from the end. It belongs to the pathfinder that made it and changes with its next search.
struct Path {
    std::vector<PathNode*> nodes;
    Unit* attackTarget = nullptr;
    Unit* captureTarget = nullptr;
    PathNode* stopNode = nullptr;
    PathParameters parameters{nullptr, nullptr, nullptr};
    bool endsWithAction = false;

    bool isEmpty() const { return nodes.empty(); }
    Tile* getLastTile() const { return nodes.empty() ? nullptr : nodes.back()->tile; }
};

} // namespace brennix::world
