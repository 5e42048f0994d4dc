#include "Brennix/Network/CommunicatorMessage.h"

#include "Brennix/Network/Client.h"
#include "Brennix/Network/Server.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Serializer.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Packet.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <string>

namespace brennix::network {

Server& CommunicatorMessage::getServer() const
{
    FERUN_ASSERT(server);
    return *server;
}

Client& CommunicatorMessage::getClient() const
{
    FERUN_ASSERT(client);
    return *client;
}

world::World& CommunicatorMessage::getWorld() const
{
    if (client != nullptr) {
        return client->getWorld();
    }
    return getServer().getWorld();
}

std::int32_t CommunicatorMessage::getSenderConnectionID() const
{
    return getWorld().getSerializer().getSenderConnectionID();
}

std::int32_t CommunicatorMessage::getSenderPlayerID() const { return getWorld().getSerializer().getSenderPlayerID(); }

world::Player* CommunicatorMessage::getSenderPlayer() const
{
    if (server == nullptr) {
        return nullptr;
    }
    const std::int32_t id = getSenderPlayerID();
    if (id < 0) {
        return nullptr;
    }
    return getWorld().getPlayerManager().find(static_cast<std::uint32_t>(id));
}

bool CommunicatorMessage::isWhole(ferun::core::Packet& packet)
{
    if (packet.isValid() && packet.getRemainingSize() != 0) {
        packet.invalidate("Corrupt message: " + std::to_string(packet.getRemainingSize()) + " bytes past its end.");
    }
    return packet.isValid();
}

void CommunicatorMessage::checkName(ferun::core::Packet& packet, const std::string& name, const char* what)
{
    if (!packet.isValid()) {
        return;
    }
    if (name.size() > ferun::core::limits::maxUserNameLength) {
        packet.invalidate(std::string("A ") + what + " name of " + std::to_string(name.size()) +
                          " bytes is longer than the " + std::to_string(ferun::core::limits::maxUserNameLength) +
                          " allowed.");
        return;
    }
    if (holdsControlCharacter(name)) {
        packet.invalidate(std::string("A ") + what + " name holds a control character.");
        return;
    }
    // Every screen draws it and the host compares it with the others: it is text.
    if (!isUTF8(name)) {
        packet.invalidate(std::string("A ") + what + " name is no UTF-8 text.");
    }
}

bool CommunicatorMessage::holdsControlCharacter(const std::string& text)
{
    std::int32_t index = 0;
    const auto size = static_cast<std::int32_t>(text.size());
    while (index < size) {
        UChar32 character = 0;
        U8_NEXT(text.data(), index, size, character);
        if (character < 0) {
            continue;
        }
        // The C0 and C1 controls and the line and paragraph separators: each ends a line where
        // the text is read.
        const auto kind = static_cast<UCharCategory>(u_charType(character));
        if (kind == U_CONTROL_CHAR || kind == U_LINE_SEPARATOR || kind == U_PARAGRAPH_SEPARATOR) {
            return true;
        }
    }
    return false;
}

bool CommunicatorMessage::isUTF8(const std::string& text)
{
    std::int32_t index = 0;
    const auto size = static_cast<std::int32_t>(text.size());
    while (index < size) {
        UChar32 character = 0;
        U8_NEXT(text.data(), index, size, character);
        if (character < 0) {
            return false;
        }
    }
    return true;
}

bool CommunicatorMessage::isSeatKey(const std::string& key)
{
    return key.size() == ferun::core::limits::seatKeyLength &&
           std::all_of(key.begin(), key.end(), [](const char character) {
               return (character >= '0' && character <= '9') || (character >= 'a' && character <= 'f');
           });
}

world::Player* CommunicatorMessage::findApplyingSender(ferun::core::Packet& packet) const
{
    if (server == nullptr || !isWhole(packet)) {
        return nullptr;
    }
    return getSenderPlayer();
}

world::Player* CommunicatorMessage::findSeatSender(ferun::core::Packet& packet) const
{
    world::Player* sender = findApplyingSender(packet);
    if (sender == nullptr || getWorld().isLive()) {
        return nullptr;
    }
    return sender;
}

void CommunicatorMessage::publishPlayer(world::Player& player) const
{
    world::World& world = getWorld();
    world::PlayerManager& players = world.getPlayerManager();
    if (players.find(player.getID()) == &player) {
        players.getListeners().send(world::PlayerUpdatedMessage(player, world));
    }
}

} // namespace brennix::network
