#pragma once

#include "Ferun/Core/Serializable.h"

#include <cstdint>
#include <string>

namespace brennix::world {

// A sound an actor gives in answer to the player: when selected, moved, ordered to attack ...
// With several variants one is picked at random, numbered from 0.
class ActorResponse : public ferun::core::Serializable {
public:
    void deserializeNode(const Node& node) override;

    const std::string& getSound() const { return sound; }
    std::int32_t getSoundCount() const { return soundCount; }

private:
    std::string sound;
    std::int32_t soundCount = 1;
};

} // namespace brennix::world
