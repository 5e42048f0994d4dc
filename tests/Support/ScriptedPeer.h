#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace ferun::test {

// A plain TCP socket on 127.0.0.1 that sends exactly the bytes a test gives it and reads what
// arrives: the stand-in for a peer that follows no protocol, or a broken or hostile one.
// Every wait has a generous limit, so a missing answer fails a test instead of hanging it.
class ScriptedPeer {
public:
    static constexpr std::chrono::milliseconds defaultLimit{20000};

    // Takes over a connected socket.
    explicit ScriptedPeer(int descriptor);
    ScriptedPeer(const ScriptedPeer&) = delete;
    ScriptedPeer& operator=(const ScriptedPeer&) = delete;
    ~ScriptedPeer();

    // Connects to 127.0.0.1:port; null when the connection is refused. A small receive buffer
    // makes a peer that stops reading fill up quickly.
    static std::unique_ptr<ScriptedPeer> connect(std::uint16_t port, int receiveBufferSize = 0);

    // Sends all the bytes; false when the socket failed.
    bool send(const std::string& bytes);
    // Reads exactly count bytes; returns fewer when the peer closed or the limit passed.
    std::string receive(std::size_t count, std::chrono::milliseconds limit = defaultLimit);
    // Reads one frame (length, then that many bytes) and returns the bytes after the length.
    std::string receiveFrame(std::chrono::milliseconds limit = defaultLimit);
    // True when the other side closes the connection (end of stream or reset) within the limit;
    // data that arrives meanwhile is read and dropped.
    bool waitForClose(std::chrono::milliseconds limit = defaultLimit);
    void close();

    std::uint16_t getLocalPort() const;

    // A frame: the 32-bit length of the id and body, the 16-bit id, the body.
    static std::string frame(std::uint16_t id, const std::string& body = {});
    // A length field followed by arbitrary bytes.
    static std::string lengthField(std::uint32_t length);

private:
    int descriptor;
};

// A listening socket on 127.0.0.1 with a port chosen by the system.
class ScriptedListener {
public:
    // Port 0 lets the system choose; a given port is taken again after an earlier listener on it
    // closed.
    explicit ScriptedListener(int backlog = 16, std::uint16_t port = 0);
    ScriptedListener(const ScriptedListener&) = delete;
    ScriptedListener& operator=(const ScriptedListener&) = delete;
    ~ScriptedListener();

    std::uint16_t getPort() const { return port; }
    // The next connection; null when none came within the limit.
    std::unique_ptr<ScriptedPeer> accept(std::chrono::milliseconds limit = ScriptedPeer::defaultLimit);
    void close();

private:
    int descriptor;
    std::uint16_t port = 0;
};

// A port on 127.0.0.1 on which nothing listens (bound and released at once).
std::uint16_t findClosedPort();

} // namespace ferun::test
