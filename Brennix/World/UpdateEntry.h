#pragma once

#include <cstdint>

namespace ferun::core {
class Updatable;
}

namespace brennix::world {

class Entity;
class UpdateMarks;

// An entry of the world's update list: an object to update (null once destroyed), or, where marks
// is set, a manager's entities whose update only publishes their change. Those are walked in id
// order below end (the ids the manager had when the list was made) through the manager's raise
// marks: the pass reads an entity only where its mark is up, and runs it only if its flag is up,
// it was there when the list was made, and it still is.
struct UpdateEntry {
    ferun::core::Updatable* updatable = nullptr;
    UpdateMarks* marks = nullptr;
    const void* manager = nullptr;
    Entity* (*find)(const void* manager, std::uint32_t id) = nullptr;
    std::uint32_t end = 0;
};

} // namespace brennix::world
