#pragma once

#include "Ferun/Core/Serializable.h"

#include <cstdint>
#include <string>

namespace brennix::world {

// A sound an actor gives in answer to the player: when selected, moved, ordered to attack ...
// With several variants the sound names a stem and the variants are the stem followed by 0 up
// to soundCount - 1; one is picked at random. Read with its type, never saved or sent.
class ActorResponse : public ferun::core::Serializable {
public:
    void deserializeNode(const Node& node) override;

    const std::string& getSound() const { return sound; }
    std::uint32_t getSoundCount() const { return soundCount; }
    // The sound to play: with more than one variant, the stem and a variant drawn from the
    // calling thread's random engine; else the sound itself.
    std::string chooseSound() const;

private:
    std::string sound;
    std::uint32_t soundCount = 1;
};

} // namespace brennix::world
