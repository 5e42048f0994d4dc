#include "Brennix/World/ActorResponse.h"

#include "Ferun/Core/Exception.h"
#include "Brennix/World/XMLValue.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world {

void ActorResponse::deserializeNode(const Node& node)
{
    if (node.first == "name") {
        // Read by the set that holds the response.
    } else if (node.first == "sound") {
        sound = node.second.data();
    } else if (node.first == "soundCount") {
        soundCount = readValue<std::int32_t>(node.second);
    } else {
        FERUN_THROW("Invalid node \"" + node.first + "\"");
    }
}

} // namespace brennix::world
