#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace ferun::audio {

class Effect;
struct SourceZone;

// The direct-path filter of a zone: the gains a source inside it keeps.
struct ZoneFilter {
    float gain = 1.0f;
    float gainHF = 1.0f;
    float gainLF = 1.0f;
};

// One effect send of a zone: how much of a source inside the zone reaches the effect, through
// which OpenAL filter.
struct ZoneSend {
    SourceZone* zone = nullptr;
    float gain = 1.0f;
    std::uint32_t filter = 0;
};

// A region whose acoustics a source takes on in proportion to its weight (the share of the
// source inside the zone): a filter on the direct path, sends into effects, air absorption
// and room rolloff. Sources route their sound through the zones they hold.
struct SourceZone {
    float airAbsorptionFactor = 0.0f;
    std::vector<std::pair<Effect*, ZoneSend*>> sends;
    ZoneFilter* filter = nullptr;
    float weight = 0.0f;
    float roomRolloffFactor = 0.0f;
};

} // namespace ferun::audio
