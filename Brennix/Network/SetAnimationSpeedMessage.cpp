#include "Brennix/Network/SetAnimationSpeedMessage.h"

#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Packet.h"

#include <algorithm>
#include <cmath>

namespace brennix::network {

void SetAnimationSpeedMessage::serialize(ferun::core::Packet& packet) const { packet.encode(speed); }

void SetAnimationSpeedMessage::deserialize(ferun::core::Packet& packet)
{
    float readSpeed = 0.0f;
    packet.decode(readSpeed);
    if (!packet.isValid()) {
        return;
    }
    // The factor grows as a power of the value: one that is no number would stop every animation
    // or run it at an endless pace.
    if (!std::isfinite(readSpeed)) {
        packet.invalidate("An animation speed that is no number.");
        return;
    }
    // The value is the host's slider's, which runs from 0 to 1.
    speed = std::clamp(readSpeed, 0.0f, 1.0f);
    if (findClient() != nullptr) {
        getWorld().getWorldParameters().setAnimationSpeed(speed);
    }
}

} // namespace brennix::network
