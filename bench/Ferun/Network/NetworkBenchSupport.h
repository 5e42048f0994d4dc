#pragma once

#include "Ferun/Core/Logger.h"
#include "Ferun/Network/TCP/TCPSettings.h"
#include "Support/Timing.h"

#include <chrono>

// What the network benchmarks share.
namespace ferun::bench {

// Benchmarks talk a lot; the log stays quiet.
inline void quietLog()
{
    static const bool quiet = [] {
        core::logger.setLogFile({});
        return true;
    }();
    (void)quiet;
}

// The layer's waits with pings off, so that the traffic measured is the benchmark's own.
inline network::tcp::TCPSettings quietSettings()
{
    network::tcp::TCPSettings settings;
    settings.pingInterval = std::chrono::hours(1);
    return settings;
}

} // namespace ferun::bench
