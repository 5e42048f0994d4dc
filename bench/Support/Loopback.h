#pragma once

#include "Support/Timing.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <stdexcept>
#include <thread>
#include <vector>

// Plain sockets over loopback, the reference the network benchmarks put their figures beside.
namespace ferun::bench {

// Two plain sockets connected over loopback, without Nagle's delay; closed when it goes.
class LoopbackPair {
public:
    LoopbackPair()
    {
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (::bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(listener, 1) != 0 ||
            ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            ::close(listener);
            throw std::runtime_error("no loopback listener");
        }
        near = ::socket(AF_INET, SOCK_STREAM, 0);
        if (::connect(near, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
            ::close(near);
            ::close(listener);
            throw std::runtime_error("no loopback connection");
        }
        far = ::accept(listener, nullptr, nullptr);
        const int one = 1;
        ::setsockopt(near, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
        ::setsockopt(far, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
    }

    ~LoopbackPair()
    {
        ::close(near);
        ::close(far);
        ::close(listener);
    }

    LoopbackPair(const LoopbackPair&) = delete;
    LoopbackPair& operator=(const LoopbackPair&) = delete;

    int near = -1;
    int far = -1;

private:
    int listener = -1;
};

// Seconds to write the bytes over a fresh loopback connection and read them whole on the far
// side (the connection is made before the clock starts); throws if the far side got fewer.
inline double sendOverLoopback(const std::vector<char>& bytes)
{
    const LoopbackPair sockets;
    const Clock::time_point start = Clock::now();
    std::thread writing([&] {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t count = ::send(sockets.near, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (count <= 0) {
                return;
            }
            sent += static_cast<std::size_t>(count);
        }
    });
    std::vector<char> buffer(64 * 1024);
    std::size_t read = 0;
    while (read < bytes.size()) {
        const ssize_t count = ::recv(sockets.far, buffer.data(), buffer.size(), 0);
        if (count <= 0) {
            break;
        }
        read += static_cast<std::size_t>(count);
    }
    const double seconds = secondsSince(start);
    writing.join();
    if (read != bytes.size()) {
        throw std::runtime_error("the loopback transfer broke off");
    }
    return seconds;
}

} // namespace ferun::bench
