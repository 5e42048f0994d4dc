#pragma once

namespace brennix::world {

class World;

// While at least one scope is open, entities made are previews: they never join the update list
// and announce nothing. Objects parked while a scope is open (traits made for a preview) are
// destroyed when the outermost scope ends. The world object's folder defines it, as it stands
// above the entities whose rules open it.
class TemporaryScope {
public:
    explicit TemporaryScope(World& world);
    TemporaryScope(const TemporaryScope&) = delete;
    TemporaryScope& operator=(const TemporaryScope&) = delete;
    ~TemporaryScope();

private:
    World& world;
};

} // namespace brennix::world
