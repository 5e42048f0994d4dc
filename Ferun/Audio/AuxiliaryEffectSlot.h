#pragma once

#include <cstdint>

namespace ferun::audio {

class Effect;

// One OpenAL auxiliary effect slot of the mixer's pool, holding at most one effect, into which
// sources send part of their sound. The effect is not owned and outlives the slot.
class AuxiliaryEffectSlot {
public:
    // A slot the library refuses is only flagged (see isFailed), never thrown.
    AuxiliaryEffectSlot();
    AuxiliaryEffectSlot(const AuxiliaryEffectSlot&) = delete;
    AuxiliaryEffectSlot& operator=(const AuxiliaryEffectSlot&) = delete;
    ~AuxiliaryEffectSlot();

    // Loads the effect into the slot, or empties it with null; an empty slot keeps its
    // automatic send setting. Throws when the library refuses the effect.
    void setEffect(Effect* next);

    Effect* getEffect() const { return effect; }
    bool isFailed() const { return failed; }
    std::uint32_t getSlot() const { return slot; }

private:
    Effect* effect = nullptr;
    bool failed = false;
    std::uint32_t slot = 0;
};

} // namespace ferun::audio
