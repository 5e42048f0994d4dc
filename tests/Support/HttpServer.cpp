#include "Support/HttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace ferun::test {

namespace {

// Each wait is cut into short slices so that a stop request is noticed quickly.
constexpr int pollSliceMilliseconds = 50;
constexpr auto lifetime = std::chrono::minutes(5);
constexpr auto connectionLimit = std::chrono::seconds(60);
constexpr std::size_t headerLimit = 64 * 1024;
constexpr std::size_t bodyLimit = 256 * 1024 * 1024;

std::string toLower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char character) { return static_cast<char>(std::tolower(character)); });
    return text;
}

std::string trim(const std::string& text)
{
    const std::size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) {
        return {};
    }
    const std::size_t end = text.find_last_not_of(" \t");
    return text.substr(begin, end - begin + 1);
}

} // namespace

HttpServer::HttpServer()
{
    listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0) {
        throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(listener, 16) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        const std::string error = std::strerror(errno);
        ::close(listener);
        throw std::runtime_error("HTTP server: " + error);
    }
    port = ntohs(address.sin_port);
    thread = std::thread([this] { serve(); });
}

HttpServer::~HttpServer()
{
    stopping = true;
    if (thread.joinable()) {
        thread.join();
    }
    ::close(listener);
}

std::string HttpServer::getAddress() const { return "http://127.0.0.1:" + std::to_string(port); }

void HttpServer::setAnswer(const HttpAnswer& newAnswer)
{
    std::lock_guard lock(mutex);
    answer = newAnswer;
}

void HttpServer::release() { released = true; }

HttpAnswer HttpServer::getAnswer() const
{
    std::lock_guard lock(mutex);
    return answer;
}

std::vector<HttpRecord> HttpServer::getRecords() const
{
    std::lock_guard lock(mutex);
    return records;
}

bool HttpServer::waitForRecords(std::size_t count, std::chrono::milliseconds limit) const
{
    std::unique_lock lock(mutex);
    return recorded.wait_for(lock, limit, [&] { return records.size() >= count; });
}

void HttpServer::serve()
{
    const auto end = std::chrono::steady_clock::now() + lifetime;
    while (!stopping && std::chrono::steady_clock::now() < end) {
        pollfd entry{listener, POLLIN, 0};
        if (::poll(&entry, 1, pollSliceMilliseconds) <= 0) {
            continue;
        }
        const int connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            continue;
        }
        handleConnection(connection);
        ::close(connection);
    }
}

void HttpServer::handleConnection(int connection)
{
    const HttpAnswer current = getAnswer();
    if (current.silent) {
        // Hold the connection without reading until the client gives up or the server stops.
        const auto end = std::chrono::steady_clock::now() + connectionLimit;
        while (!stopping && std::chrono::steady_clock::now() < end) {
            pollfd entry{connection, POLLRDHUP, 0};
            if (::poll(&entry, 1, pollSliceMilliseconds) > 0 && (entry.revents & (POLLRDHUP | POLLHUP | POLLERR))) {
                return;
            }
        }
        return;
    }
    HttpRecord record;
    std::string buffer;
    if (!readRequest(connection, record, buffer)) {
        return;
    }
    const bool head = record.method == "HEAD";
    {
        std::lock_guard lock(mutex);
        records.push_back(std::move(record));
    }
    recorded.notify_all();
    const auto holdEnd = std::chrono::steady_clock::now() + connectionLimit;
    while (current.hold && !released && !stopping && std::chrono::steady_clock::now() < holdEnd) {
        std::this_thread::sleep_for(std::chrono::milliseconds(pollSliceMilliseconds));
    }

    std::string response = "HTTP/1.1 " + std::to_string(current.status) + " " + current.reason + "\r\n";
    for (const auto& [name, value] : current.headers) {
        response += name + ": " + value + "\r\n";
    }
    response += "Content-Length: " + std::to_string(current.body.size()) + "\r\nConnection: close\r\n\r\n";
    if (!head) {
        response += current.body;
    }
    sendAll(connection, response);
    ::shutdown(connection, SHUT_WR);
}

bool HttpServer::receiveMore(int connection, std::string& buffer)
{
    const auto end = std::chrono::steady_clock::now() + connectionLimit;
    while (!stopping && std::chrono::steady_clock::now() < end) {
        pollfd entry{connection, POLLIN, 0};
        if (::poll(&entry, 1, pollSliceMilliseconds) <= 0) {
            continue;
        }
        char chunk[65536];
        const ssize_t received = ::recv(connection, chunk, sizeof(chunk), 0);
        if (received <= 0) {
            return false;
        }
        buffer.append(chunk, static_cast<std::size_t>(received));
        return true;
    }
    return false;
}

bool HttpServer::sendAll(int connection, const std::string& data)
{
    std::size_t sent = 0;
    while (sent < data.size()) {
        const ssize_t result = ::send(connection, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (result <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(result);
    }
    return true;
}

bool HttpServer::readRequest(int connection, HttpRecord& record, std::string& buffer)
{
    std::size_t headerEnd = std::string::npos;
    while ((headerEnd = buffer.find("\r\n\r\n")) == std::string::npos) {
        if (buffer.size() > headerLimit || !receiveMore(connection, buffer)) {
            return false;
        }
    }
    const std::string head = buffer.substr(0, headerEnd);
    buffer.erase(0, headerEnd + 4);

    std::size_t lineEnd = head.find("\r\n");
    const std::string requestLine = head.substr(0, lineEnd);
    const std::size_t firstBlank = requestLine.find(' ');
    const std::size_t secondBlank = requestLine.find(' ', firstBlank + 1);
    if (firstBlank == std::string::npos || secondBlank == std::string::npos) {
        return false;
    }
    record.method = requestLine.substr(0, firstBlank);
    record.target = requestLine.substr(firstBlank + 1, secondBlank - firstBlank - 1);
    while (lineEnd != std::string::npos) {
        const std::size_t begin = lineEnd + 2;
        lineEnd = head.find("\r\n", begin);
        const std::string line = head.substr(begin, lineEnd == std::string::npos ? std::string::npos : lineEnd - begin);
        const std::size_t colon = line.find(':');
        if (colon != std::string::npos) {
            record.headers[toLower(line.substr(0, colon))] = trim(line.substr(colon + 1));
        }
    }

    if (const auto found = record.headers.find("expect");
        found != record.headers.end() && toLower(found->second) == "100-continue") {
        sendAll(connection, "HTTP/1.1 100 Continue\r\n\r\n");
    }
    std::size_t length = 0;
    if (const auto found = record.headers.find("content-length"); found != record.headers.end()) {
        const std::string& text = found->second;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), length);
        if (error != std::errc() || end != text.data() + text.size() || length > bodyLimit) {
            return false;
        }
    }
    while (buffer.size() < length) {
        if (!receiveMore(connection, buffer)) {
            return false;
        }
    }
    record.body = buffer.substr(0, length);
    return true;
}

} // namespace ferun::test
