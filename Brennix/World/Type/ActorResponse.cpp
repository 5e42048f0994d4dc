#include "Brennix/World/Type/ActorResponse.h"

#include "Brennix/World/Model/XMLValue.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Random.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world {

void ActorResponse::deserializeNode(const Node& node)
{
    if (node.first == "name") {
        // Read by the set that holds the response.
    } else if (node.first == "sound") {
        sound = node.second.data();
    } else if (node.first == "soundCount") {
        soundCount = readValue<std::uint32_t>(node.second);
    } else {
        FERUN_THROW("Invalid node \"" + node.first + "\".");
    }
}

std::string ActorResponse::chooseSound() const
{
    if (soundCount <= 1) {
        return sound;
    }
    return sound + std::to_string(ferun::core::Random::getInt(0U, soundCount - 1));
}

} // namespace brennix::world
