#include "Brennix/Network/SetPlayerNameMessage.h"

#include "Brennix/World/Player.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Packet.h"

namespace brennix::network {

std::string SetPlayerNameMessage::clean(const std::string& name)
{
    std::string kept;
    kept.reserve(name.size());
    for (std::size_t index = 0; index < name.size(); ++index) {
        const auto byte = static_cast<unsigned char>(name[index]);
        if (byte < 0x20U || byte == 0x7FU) {
            continue;
        }
        // U+0080 to U+009F: 0xC2 followed by 0x80 to 0x9F.
        if (byte == 0xC2U && index + 1 < name.size() && static_cast<unsigned char>(name[index + 1]) <= 0x9FU &&
            static_cast<unsigned char>(name[index + 1]) >= 0x80U) {
            ++index;
            continue;
        }
        kept.push_back(name[index]);
    }
    return kept;
}

void SetPlayerNameMessage::serialize(ferun::core::Packet& packet) const { packet.encode(name); }

void SetPlayerNameMessage::deserialize(ferun::core::Packet& packet)
{
    packet.decode(name);
    if (packet.isValid() && name.size() > ferun::core::limits::maxUserNameLength) {
        packet.invalidate("A player name of " + std::to_string(name.size()) + " bytes is longer than the " +
                          std::to_string(ferun::core::limits::maxUserNameLength) + " allowed.");
    }
    world::Player* sender = findSeatSender(packet);
    if (sender == nullptr) {
        return;
    }
    name = clean(name);
    sender->setName(name);
    publishPlayer(*sender);
}

} // namespace brennix::network
