#pragma once

#include "Ferun/Core/Vector.h"

#include <vector>

namespace ferun::core {
class Packet;
}

namespace brennix::world {

class World;

// The climate at one place: five weights that sum to 1 in an answer. A stored sample has one of
// the four climates at 1 (its region's) and mixed at 0.
struct ClimateSample {
    double arctic = 0.0;
    double desert = 0.0;
    ferun::core::Vector position{0.0f, 0.0f, 0.0f, 1.0f};
    double mixed = 0.0;
    double tropical = 0.0;
    double volcanic = 0.0;
};

// The map's climate as one sample per climate region, blended for any map position: the world
// generator fills it, its ground and flora steps and the scene's weather read it back, and it is
// saved with the world.
class Climate {
public:
    explicit Climate(World& world) : world(world) {}

    void add(const ClimateSample& sample) { samples.push_back(sample); }
    void clear() { samples.clear(); }
    const std::vector<ClimateSample>& getSamples() const { return samples; }

    // Each climate's strongest sample within a region radius (full weight up to half of it,
    // falling to 0 at the radius), then the climates that cancel out give way to mixed.
    ClimateSample getClimateAt(const ferun::core::Vector& position) const;

    // Written in the first pass only: a one-byte count, then x, y and the five weights of each
    // sample. Writing more than 255 samples throws; reading replaces the samples (z read as 0),
    // and a short record leaves the packet invalid and the climate empty.
    void serialize(ferun::core::Packet& packet) const;
    void deserialize(ferun::core::Packet& packet);

private:
    std::vector<ClimateSample> samples;
    World& world;
};

} // namespace brennix::world
