#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Network/GetServersMessage.h"
#include "Ferun/Network/ServerInfoMessage.h"
#include "Ferun/Network/ServersMessage.h"
#include "Ferun/Network/TCP/FrameReader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using ferun::core::Packet;
using ferun::network::tcp::FrameReader;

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

template <typename Message>
std::vector<char> bytesOf(const Message& message)
{
    Packet packet;
    message.serialize(packet);
    return packet.getData();
}

// Whatever a peer sends, the reader hands over exactly the frames a plain reading of the stream
// finds, refuses the first length above its limit, and reads large bodies in place in pieces of
// any size.
void fuzzFrames(const std::uint8_t* data, std::size_t size)
{
    if (size < 3) {
        return;
    }
    const std::uint32_t limit = data[0] & 1 ? 100000 : 64;
    const std::size_t piece = 1 + data[1] * 7;
    data += 2;
    size -= 2;

    std::vector<std::string> expected;
    bool expectTooLong = false;
    for (std::size_t at = 0; at + 4 <= size;) {
        std::uint32_t length = 0;
        std::memcpy(&length, data + at, 4);
        at += 4;
        if (length > limit) {
            expectTooLong = true;
            break;
        }
        if (size - at < length) {
            break;
        }
        if (length > 0) {
            expected.emplace_back(reinterpret_cast<const char*>(data + at), length);
        }
        at += length;
    }

    FrameReader reader(limit);
    std::vector<std::string> frames;
    const auto onFrame = [&](std::vector<char>&& frame) {
        check(!frame.empty() && frame.size() <= limit);
        frames.emplace_back(frame.begin(), frame.end());
        return true;
    };
    FrameReader::Status status = FrameReader::Status::reading;
    for (std::size_t at = 0; at < size && status == FrameReader::Status::reading;) {
        if (reader.wantsDirectRead()) {
            const auto [target, room] = reader.prepareDirectRead();
            check(target != nullptr && room > 0);
            const std::size_t count = std::min({room, piece, size - at});
            std::memcpy(target, data + at, count);
            status = reader.commitDirectRead(count, onFrame);
            at += count;
        } else {
            const std::size_t count = std::min(piece, size - at);
            status = reader.consume(reinterpret_cast<const char*>(data + at), count, onFrame);
            at += count;
        }
        check(reader.getHeldMemory() <= 2 * reader.getArrived() + FrameReader::chunkSize);
    }
    check(frames == expected);
    check((status == FrameReader::Status::tooLong) == expectTooLong);
}

// A record read from the master server is whole or not taken; what is taken writes back to bytes
// that read back to the same bytes.
template <typename Message>
void fuzzMessage(const std::uint8_t* data, std::size_t size)
{
    Packet packet = packetOf(data, size);
    Message message;
    message.deserialize(packet);
    const std::vector<char> first = bytesOf(message);
    Packet again;
    again.encodeData(first.data(), first.size());
    Message second;
    second.deserialize(again);
    check(again.isValid());
    check(bytesOf(second) == first);
}

// Lobby data of other players' games: any keys and values are read without throwing, and what we
// write reads back to the same data.
void fuzzLobbyData(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> texts(1);
    for (std::size_t index = 0; index < size; ++index) {
        if (data[index] == 0) {
            texts.emplace_back();
        } else {
            texts.back().push_back(static_cast<char>(data[index]));
        }
    }
    static const char* const keys[] = {"activeMods", "address", "connectionIDOnRelay", "name", "humanPlayerCount",
                                       "humanPlayersMax", "playerNames", "port", "turn", "versionString",
                                       "versionBranch", "versionRevision", "versionBuild", "visibility",
                                       "worldDataChecksum", "HUMANPLAYERCOUNT"};
    ferun::network::ServerInfoMessage::LobbyData lobby;
    for (std::size_t index = 0; index + 1 < texts.size(); index += 2) {
        const std::string& key = texts[index];
        const std::string name = !key.empty() && static_cast<unsigned char>(key[0]) < 16 ? keys[key[0] & 15] : key;
        lobby[name] = texts[index + 1];
    }
    const ferun::network::ServerInfoMessage::LobbyData first = ferun::network::ServerInfoMessage(lobby).getLobbyData();
    const ferun::network::ServerInfoMessage::LobbyData second = ferun::network::ServerInfoMessage(first).getLobbyData();
    check(first == second);
}

} // namespace

// The first byte chooses what the rest of the input is: a byte stream from a peer, the body of
// one of the master server's messages, or lobby data.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = [] {
        ferun::core::logger.setLogFile({});
        return true;
    }();
    (void)quiet;
    if (size == 0) {
        return 0;
    }
    const std::uint8_t choice = data[0] % 5;
    ++data;
    --size;
    switch (choice) {
    case 0:
        fuzzFrames(data, size);
        break;
    case 1:
        fuzzMessage<ferun::network::ServerInfoMessage>(data, size);
        break;
    case 2:
        fuzzMessage<ferun::network::ServersMessage>(data, size);
        break;
    case 3:
        fuzzMessage<ferun::network::GetServersMessage>(data, size);
        break;
    default:
        fuzzLobbyData(data, size);
        break;
    }
    return 0;
}
