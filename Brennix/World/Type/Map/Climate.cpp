#include "Brennix/World/Type/Map/Climate.h"

#include "Brennix/World/Entity/WorldQueries.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Packet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace brennix::world {

ClimateSample Climate::getClimateAt(const ferun::core::Vector& position) const
{
    ClimateSample answer;
    answer.position = position;
    const double radius = 256.0 * worldParametersOf(world).getModifierOptions("regionSizes").getActive().getModifier();
    for (const ClimateSample& sample : samples) {
        const float dx = sample.position.x - position.x;
        const float dy = sample.position.y - position.y;
        const float dz = sample.position.z - position.z;
        const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
        const double v = static_cast<double>(distance) / radius;
        // Not clamped: a sample beyond the radius weighs below 0 and so never raises a value.
        const double weight = v <= 0.5 ? 1.0 : 1.0 - (v - 0.5) * 2.0;
        answer.arctic = std::max(answer.arctic, weight * sample.arctic);
        answer.desert = std::max(answer.desert, weight * sample.desert);
        answer.tropical = std::max(answer.tropical, weight * sample.tropical);
        answer.volcanic = std::max(answer.volcanic, weight * sample.volcanic);
    }
    const double arctic = answer.arctic;
    const double desert = answer.desert;
    const double tropical = answer.tropical;
    const double volcanic = answer.volcanic;
    const double a = std::max(0.0, arctic - desert - tropical - volcanic);
    const double d = std::max(0.0, desert - arctic - tropical - volcanic);
    const double t = std::max(0.0, tropical - arctic - desert - volcanic);
    const double h = a + d + t + volcanic;
    const double rest = std::max(0.0, 1.0 - h);
    const double k = 1.0 / (h + rest);
    answer.arctic = a * k;
    answer.desert = d * k;
    answer.tropical = t * k;
    answer.volcanic = volcanic * k;
    answer.mixed = rest * k;
    return answer;
}

void Climate::serialize(ferun::core::Packet& packet) const
{
    if (samples.size() > ferun::core::limits::maxClimateSamples) {
        FERUN_THROW("Climate holds too many samples.");
    }
    packet.encode(static_cast<std::uint8_t>(samples.size()));
    for (const ClimateSample& sample : samples) {
        packet.encode(sample.position.x);
        packet.encode(sample.position.y);
        packet.encode(sample.arctic);
        packet.encode(sample.desert);
        packet.encode(sample.mixed);
        packet.encode(sample.tropical);
        packet.encode(sample.volcanic);
    }
}

void Climate::deserialize(ferun::core::Packet& packet)
{
    samples.clear();
    std::uint8_t count = 0;
    packet.decode(count);
    std::vector<ClimateSample> read;
    read.reserve(count);
    for (std::uint32_t index = 0; index < count && packet.isValid(); ++index) {
        ClimateSample sample;
        packet.decode(sample.position.x);
        packet.decode(sample.position.y);
        packet.decode(sample.arctic);
        packet.decode(sample.desert);
        packet.decode(sample.mixed);
        packet.decode(sample.tropical);
        packet.decode(sample.volcanic);
        read.push_back(sample);
    }
    if (packet.isValid()) {
        samples = std::move(read);
    }
}

} // namespace brennix::world
