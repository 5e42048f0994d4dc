// Timers travel in saves and network messages. Any bytes must either be refused whole or give a
// timer whose times are finite and that writes back the same 42 bytes it was read from.
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Timer.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ferun::core::Packet packet;
    packet.encodeData(data, size);
    ferun::core::Timer timer(1.0);
    timer.deserialize(packet);
    if (!packet.isValid()) {
        return 0;
    }
    if (!std::isfinite(timer.getElapsedTime()) || !std::isfinite(timer.getDuration())) {
        std::abort();
    }
    ferun::core::Packet written;
    timer.serialize(written);
    if (written.getSize() != ferun::core::Timer::serializedSize) {
        std::abort();
    }
    // The doubles and flags other than the start time come back byte for byte; the start time
    // may differ by its truncation to whole nanoseconds.
    if (std::memcmp(written.getData().data(), data, 32) != 0 || std::memcmp(written.getData().data() + 40, data + 40, 2) != 0) {
        std::abort();
    }
    // Advancing a timer read from outside must not fail either.
    timer.update(0.016);
    timer.updateFromClock();
    return 0;
}
