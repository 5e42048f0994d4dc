#include "Ferun/Network/TCP/Connection.h"

#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Network/TCP/ConnectionIO.h"

#include <boost/asio/ip/address.hpp>
#include <boost/system/system_error.hpp>

#include <atomic>

namespace ferun::network::tcp {

namespace asio = boost::asio;
using boost::system::error_code;

namespace {

std::string describe(const char* step, const error_code& error)
{
    return boost::system::system_error(error, step).what();
}

} // namespace

namespace {

std::atomic<std::uint64_t> nextSerial{1};

} // namespace

Connection::Connection(asio::io_context& ioContext)
    : io(std::make_unique<ConnectionIO>(ioContext)), serial(nextSerial.fetch_add(1, std::memory_order_relaxed))
{
}

Connection::~Connection()
{
    io->timeoutDeadline.cancel();
    io->reconnectDeadline.cancel();
    closeSocket();
}

void Connection::openSocket()
{
    error_code error;
    io->socket.open(asio::ip::tcp::v4(), error);
    if (error) {
        FERUN_LOG_WARNING(describe("open", error));
    }
    setOptions();
    if (reservesLocalPort) {
        bind("0.0.0.0", 0);
    }
}

void Connection::setOptions()
{
    error_code error;
    io->socket.set_option(asio::socket_base::keep_alive(false), error);
    if (!error) {
        io->socket.set_option(asio::ip::tcp::no_delay(true), error);
    }
    if (!error) {
        io->socket.set_option(asio::socket_base::reuse_address(reuseAddress), error);
    }
    if (error) {
        FERUN_LOG_WARNING(describe("set_option", error));
    }
}

void Connection::bind(const std::string& address, std::uint16_t port)
{
    error_code error;
    const asio::ip::address parsed = asio::ip::make_address(address, error);
    if (error) {
        FERUN_LOG_WARNING(describe("make_address", error));
        return;
    }
    io->socket.bind(asio::ip::tcp::endpoint(parsed, port), error);
    if (error) {
        FERUN_LOG_WARNING(describe("bind", error));
    }
}

void Connection::closeSocket()
{
    ++session;
    frameReader.reset();
    directRead = false;
    writeInFlight = false;
    writtenBytes = 0;
    if (!io->socket.is_open()) {
        return;
    }
    error_code error;
    io->socket.shutdown(asio::socket_base::shutdown_both, error);
    io->socket.close(error);
    if (error) {
        FERUN_LOG_WARNING(describe("close", error));
    }
    writeBuffers[0].clear();
    writeBuffers[1].clear();
}

std::string Connection::getRemoteAddress() const
{
    if (!remoteHost.empty()) {
        return remoteHost;
    }
    error_code error;
    const asio::ip::tcp::endpoint endpoint = io->socket.remote_endpoint(error);
    return error ? std::string() : endpoint.address().to_string();
}

std::uint16_t Connection::getRemotePort() const
{
    if (remotePort != 0) {
        return remotePort;
    }
    error_code error;
    const asio::ip::tcp::endpoint endpoint = io->socket.remote_endpoint(error);
    return error ? 0 : endpoint.port();
}

std::string Connection::getLocalAddress() const
{
    error_code error;
    const asio::ip::tcp::endpoint endpoint = io->socket.local_endpoint(error);
    return error ? std::string() : endpoint.address().to_string();
}

std::uint16_t Connection::getLocalPort() const
{
    error_code error;
    const asio::ip::tcp::endpoint endpoint = io->socket.local_endpoint(error);
    return error ? 0 : endpoint.port();
}

std::string Connection::toString() const
{
    using core::toString;
    return getRemoteAddress() + ":" + toString(static_cast<unsigned int>(getRemotePort())) +
           ", remotePrivateAddress: " + remotePrivateHost + ":" + toString(static_cast<unsigned int>(remotePrivatePort)) +
           ", localAddress: " + getLocalAddress() + ":" + toString(static_cast<unsigned int>(getLocalPort())) +
           ", connectionID: " + toString(connectionID) + ", connectionIDOnRelay: " + toString(connectionIDOnRelay) +
           ", hasRelayedData: " + (relayedData ? "1" : "0") + ", autoReconnect: " + (autoReconnect ? "1" : "0") +
           ", connectAttempts: " + toString(connectAttempts);
}

void Connection::resetPingTimer()
{
    pingTimer.reset();
    pingOutstanding = true;
}

void Connection::updatePing()
{
    pingTimer.updateFromClock();
    updatePing(pingTimer.getElapsedTime());
}

void Connection::updatePing(double roundTrip)
{
    lastPing = roundTrip;
    ping += (lastPing - ping) * 0.25;
}

void Connection::swapWriteBuffers()
{
    front = 1 - front;
    writeBuffers[front].clear();
}

} // namespace ferun::network::tcp
