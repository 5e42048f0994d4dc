#include "Brennix/World/Serializer.h"

#include "Brennix/World/Player.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Serializable.h"

// The overloads read from XML take part in overload resolution with the packet form.
#include <boost/property_tree/ptree.hpp>

namespace brennix::world {

namespace {

// A run leaves the pass as it found it: the single-record readers outside a run (the lobby's
// encodings) read the first pass's records whatever ran before them.
class PassRestorer {
public:
    explicit PassRestorer(Serializer& serializer) : serializer(serializer), pass(serializer.getPass()) {}
    PassRestorer(const PassRestorer&) = delete;
    PassRestorer& operator=(const PassRestorer&) = delete;
    ~PassRestorer() { serializer.setPass(pass); }

private:
    Serializer& serializer;
    int pass;
};

} // namespace

void Serializer::serialize(ferun::core::Packet& packet, const ferun::core::Serializable& object)
{
    const PassRestorer restorer(*this);
    for (int next = 1; next <= passCount; ++next) {
        pass = next;
        object.serialize(packet);
    }
}

void Serializer::deserialize(ferun::core::Packet& packet, ferun::core::Serializable& object)
{
    const PassRestorer restorer(*this);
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
