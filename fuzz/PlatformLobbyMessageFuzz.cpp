#include "Brennix/Network/EOSMatchmakingLobbyMessage.h"
#include "Brennix/Network/SetAnimationSpeedMessage.h"
#include "Brennix/Network/SteamMatchmakingLobbyMessage.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Packet.h"

// The messages' reading from a tree is declared beside their reading from a packet.
#include <boost/property_tree/ptree.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

// What a host sends about its platform lobbies and its animation speed, read by a joined
// machine: any body either reads as a value the machine can use (a bounded lobby id without
// control characters, a speed on the slider's scale) or leaves the packet invalid and the
// message as it was; a value read writes back as its own bytes.
namespace {

using ferun::core::Packet;

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

Packet packetOf(const std::uint8_t* data, std::size_t size)
{
    Packet packet;
    packet.encodeData(data, size);
    return packet;
}

std::vector<char> bytesOf(const ferun::core::Serializable& message)
{
    Packet packet;
    message.serialize(packet);
    return packet.getData();
}

// The bytes the packet has read so far.
std::vector<char> readPart(const Packet& packet)
{
    const std::vector<char>& data = packet.getData();
    return {data.begin(), data.begin() + static_cast<std::ptrdiff_t>(packet.getDecodePosition())};
}

void fuzzOnlineServicesLobby(const std::uint8_t* data, std::size_t size)
{
    Packet packet = packetOf(data, size);
    brennix::network::EOSMatchmakingLobbyMessage message(nullptr, -1, "kept");
    message.deserialize(packet);
    if (!packet.isValid()) {
        check(message.getLobbyID() == "kept");
        return;
    }
    const std::string& id = message.getLobbyID();
    check(id.size() <= ferun::core::limits::maxLobbyIDLength);
    check(!brennix::network::CommunicatorMessage::holdsControlCharacter(id));
    check(bytesOf(message) == readPart(packet));
}

void fuzzStoreLobby(const std::uint8_t* data, std::size_t size)
{
    Packet packet = packetOf(data, size);
    brennix::network::SteamMatchmakingLobbyMessage message(nullptr, -1, 77);
    message.deserialize(packet);
    if (!packet.isValid()) {
        check(message.getLobbyID() == 77);
        return;
    }
    check(bytesOf(message) == readPart(packet));
}

void fuzzAnimationSpeed(const std::uint8_t* data, std::size_t size)
{
    Packet packet = packetOf(data, size);
    brennix::network::SetAnimationSpeedMessage message(nullptr, -1, 0.25f);
    message.deserialize(packet);
    const float speed = message.getSpeed();
    if (!packet.isValid()) {
        check(speed == 0.25f);
        return;
    }
    check(std::isfinite(speed) && speed >= 0.0f && speed <= 1.0f);
    // A value on the scale comes back as it was sent.
    Packet again;
    message.serialize(again);
    brennix::network::SetAnimationSpeedMessage copy(nullptr, -1, 0.5f);
    copy.deserialize(again);
    check(again.isValid() && copy.getSpeed() == speed);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = [] {
        ferun::core::logger.setLogFile({});
        return true;
    }();
    (void)quiet;
    fuzzOnlineServicesLobby(data, size);
    fuzzStoreLobby(data, size);
    fuzzAnimationSpeed(data, size);
    return 0;
}
