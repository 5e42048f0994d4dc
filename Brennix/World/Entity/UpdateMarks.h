#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace brennix::world {

// One manager's marks of raised "updated" flags, a byte per entity id, so that a pass of the
// world's update finds the few raised flags among tens of thousands of entities by reading
// dense memory instead of every entity. A mark may stay up after its flag went down (the pass
// reads the flag before it runs anything); a flag never goes up without its mark.
// The bytes sit in chunks that never move once made: an entity keeps the address of its own.
class UpdateMarks {
public:
    // The entity's flag went up since the pass last passed its id.
    static constexpr std::uint8_t raised = 1;
    // An entity took the id after the pass's list was made: the pass leaves it for the next one.
    static constexpr std::uint8_t joined = 2;

    UpdateMarks() = default;
    UpdateMarks(const UpdateMarks&) = delete;
    UpdateMarks& operator=(const UpdateMarks&) = delete;

    // An entity takes the id, its flag up or down; returns its mark's address.
    std::uint8_t* join(std::uint32_t id, bool flagRaised);
    // A pass's list is made: the entities there now all belong to it.
    void startPass();
    // The first id in [from, end) whose mark is not 0, or end.
    std::uint32_t findMarked(std::uint32_t from, std::uint32_t end) const;
    // The mark of an id that findMarked returned.
    std::uint8_t& at(std::uint32_t id) const { return chunks[id >> chunkBits][id & chunkMask]; }

private:
    static constexpr std::uint32_t chunkBits = 12;
    static constexpr std::uint32_t chunkSize = std::uint32_t(1) << chunkBits;
    static constexpr std::uint32_t chunkMask = chunkSize - 1;

    // Made in id order as ids are taken; an id past the last chunk has never been taken.
    std::vector<std::unique_ptr<std::uint8_t[]>> chunks;
    bool anyJoined = false;
};

} // namespace brennix::world
