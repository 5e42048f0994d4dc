#pragma once

#include "Brennix/World/Map/PathParameters.h"
#include "Ferun/Core/Vector.h"

#include <cstdint>
#include <vector>

namespace brennix::world {

class Tile;
class Unit;

// One tile's node in a pathfinder's graph: the tile and its place, and for the nodes of the last
// answer what the search found there. The search keeps its own state in compact arrays and
// writes it here only for the nodes of the path it returns.
struct PathNode {
    float cost = 0.0f;
    float estimate = 0.0f;
    float total = 0.0f;
    float movementLeft = 0.0f;
    std::uint32_t steps = 0;
    std::uint32_t turns = 0;
    Tile* tile = nullptr;
    PathNode* parent = nullptr;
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
