#pragma once

// Boost.Asio: include only from the network layer's own sources.
#include "Ferun/Network/TCP/Deadline.h"

#include <boost/asio/ip/tcp.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace ferun::network::tcp {

// The operating-system side of a connection: its socket and its two deadlines.
struct ConnectionIO {
    explicit ConnectionIO(boost::asio::io_context& ioContext)
        : ioContext(ioContext), socket(ioContext), timeoutDeadline(ioContext), reconnectDeadline(ioContext)
    {
    }

    boost::asio::io_context& ioContext;
    boost::asio::ip::tcp::socket socket;
    // The silence time-out of a connected connection and the connect deadline of a connecting one.
    Deadline timeoutDeadline;
    // The wait before an automatic reconnect.
    Deadline reconnectDeadline;
};

// The addresses one resolve gave; a connect tries them in order.
struct ConnectAttempt {
    std::shared_ptr<const std::vector<boost::asio::ip::tcp::endpoint>> endpoints;
    // The endpoint to try after the current one.
    std::size_t next = 0;
    // The socket session the attempt belongs to.
    std::uint64_t session = 0;
};

} // namespace ferun::network::tcp
