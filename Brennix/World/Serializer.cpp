#include "Brennix/World/Serializer.h"

#include "Brennix/World/Player.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Serializable.h"

// The overloads read from XML take part in overload resolution with the packet form.
#include <boost/property_tree/ptree.hpp>

namespace brennix::world {

void Serializer::serialize(ferun::core::Packet& packet, const ferun::core::Serializable& object)
{
    for (int next = 1; next <= passCount; ++next) {
        pass = next;
        object.serialize(packet);
    }
}

void Serializer::deserialize(ferun::core::Packet& packet, ferun::core::Serializable& object)
{
    for (int next = 1; next <= passCount; ++next) {
        pass = next;
        object.deserialize(packet);
        if (!packet.isValid()) {
            return;
        }
    }
}

bool Serializer::isPlayer(const Player& player) const
{
    return senderPlayerID >= 0 && static_cast<std::uint32_t>(senderPlayerID) == player.getID();
}

} // namespace brennix::world
