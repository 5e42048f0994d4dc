#include "Support/ScriptedPeer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ferun::test {

namespace {

using Clock = std::chrono::steady_clock;

sockaddr_in loopback(std::uint16_t port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

int remainingMilliseconds(Clock::time_point end)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

// Waits for the events; false when the limit passed first.
bool waitFor(int descriptor, short events, Clock::time_point end)
{
    for (;;) {
        pollfd entry{descriptor, events, 0};
        const int result = ::poll(&entry, 1, remainingMilliseconds(end));
        if (result > 0) {
            return true;
        }
        if (result == 0 || errno != EINTR) {
            return false;
        }
    }
}

} // namespace

ScriptedPeer::ScriptedPeer(int descriptor) : descriptor(descriptor) {}

ScriptedPeer::~ScriptedPeer() { close(); }

std::unique_ptr<ScriptedPeer> ScriptedPeer::connect(std::uint16_t port, int receiveBufferSize)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) {
        return nullptr;
    }
    if (receiveBufferSize > 0) {
        ::setsockopt(socket, SOL_SOCKET, SO_RCVBUF, &receiveBufferSize, sizeof(receiveBufferSize));
    }
    const int on = 1;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    const sockaddr_in address = loopback(port);
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(socket);
        return nullptr;
    }
    return std::make_unique<ScriptedPeer>(socket);
}

bool ScriptedPeer::send(const std::string& bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t result = ::send(descriptor, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (result < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        sent += static_cast<std::size_t>(result);
    }
    return true;
}

std::string ScriptedPeer::receive(std::size_t count, std::chrono::milliseconds limit)
{
    const Clock::time_point end = Clock::now() + limit;
    std::string result;
    char buffer[65536];
    while (result.size() < count && waitFor(descriptor, POLLIN, end)) {
        const std::size_t want = std::min(sizeof(buffer), count - result.size());
        const ssize_t got = ::recv(descriptor, buffer, want, 0);
        if (got <= 0) {
            if (got < 0 && errno == EINTR) {
                continue;
            }
            break;
        }
        result.append(buffer, static_cast<std::size_t>(got));
    }
    return result;
}

std::string ScriptedPeer::receiveFrame(std::chrono::milliseconds limit)
{
    const std::string length = receive(4, limit);
    if (length.size() < 4) {
        return {};
    }
    std::uint32_t size = 0;
    std::memcpy(&size, length.data(), 4);
    return receive(size, limit);
}

bool ScriptedPeer::waitForClose(std::chrono::milliseconds limit)
{
    const Clock::time_point end = Clock::now() + limit;
    char buffer[65536];
    while (waitFor(descriptor, POLLIN, end)) {
        const ssize_t got = ::recv(descriptor, buffer, sizeof(buffer), 0);
        if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) {
            return true;
        }
    }
    return false;
}

void ScriptedPeer::close()
{
    if (descriptor >= 0) {
        ::close(descriptor);
        descriptor = -1;
    }
}

std::uint16_t ScriptedPeer::getLocalPort() const
{
    sockaddr_in address{};
    socklen_t length = sizeof(address);
    ::getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

std::string ScriptedPeer::lengthField(std::uint32_t length)
{
    char bytes[4];
    std::memcpy(bytes, &length, 4);
    return std::string(bytes, 4);
}

std::string ScriptedPeer::frame(std::uint16_t id, const std::string& body)
{
    char idBytes[2];
    std::memcpy(idBytes, &id, 2);
    return lengthField(static_cast<std::uint32_t>(body.size() + 2)) + std::string(idBytes, 2) + body;
}

ScriptedListener::ScriptedListener(int backlog, std::uint16_t requestedPort)
{
    descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    ::setsockopt(descriptor, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    sockaddr_in address = loopback(requestedPort);
    ::bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    ::listen(descriptor, backlog);
    socklen_t length = sizeof(address);
    ::getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
}

ScriptedListener::~ScriptedListener() { close(); }

std::unique_ptr<ScriptedPeer> ScriptedListener::accept(std::chrono::milliseconds limit)
{
    if (descriptor < 0 || !waitFor(descriptor, POLLIN, Clock::now() + limit)) {
        return nullptr;
    }
    const int connection = ::accept4(descriptor, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) {
        return nullptr;
    }
    return std::make_unique<ScriptedPeer>(connection);
}

void ScriptedListener::close()
{
    if (descriptor >= 0) {
        ::close(descriptor);
        descriptor = -1;
    }
}

std::uint16_t findClosedPort()
{
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopback(0);
    ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(socket);
    return ntohs(address.sin_port);
}

} // namespace ferun::test
