#pragma once

#include "Ferun/Core/Resource.h"

#include <cstdint>

namespace ferun::audio {

// An OpenAL effect object described by a file of the effect folder. The OpenAL effect exists
// from construction to destruction; a plain effect has no type and no parameters, a reverb
// effect reads its parameters from its file.
class Effect : public core::Resource {
public:
    // Throws when OpenAL cannot make the effect (no effects extension, no context).
    Effect(const std::string& name, const std::filesystem::path& path);
    ~Effect() override;

    // The OpenAL effect name.
    std::uint32_t getEffect() const { return effect; }
    // What an auxiliary effect slot's automatic send adjustment is set to when it takes the effect.
    bool isSendAuto() const { return sendAuto; }

private:
    bool sendAuto = false;
    std::uint32_t effect = 0;
};

} // namespace ferun::audio
