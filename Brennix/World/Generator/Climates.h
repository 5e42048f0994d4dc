#pragma once

#include "Brennix/World/Generator/Generator.h"

namespace brennix::world::generator {

// Scatters named climate regions (arctic, desert, tropical, volcanic) over the inland: each
// region is a sample of the world's climate at its centre tile, which takes the region's name.
// Every climate gets about its share of the regions; names repeat only after a climate's whole
// list has been used.
class Climates : public Generator {
public:
    using Generator::Generator;

    void generate() override;

    // A saved climate counts its samples in one byte.
    static constexpr std::uint32_t maxRegions = 255;
};

} // namespace brennix::world::generator
