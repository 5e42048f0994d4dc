#pragma once

#include "Ferun/Audio/Effect.h"
#include "Ferun/Core/ResourceFactory.h"

namespace ferun::audio {

// Makes the effect class that a file of the effect folder describes: a reverb for a
// "reverbEffect" document, a plain effect for a document without any element.
class EffectResourceFactory : public core::ResourceFactory<Effect> {
public:
    // Throws "Unknown effect type" for another root element, and names the file when it is
    // not readable XML. The file is read again when the effect loads.
    std::unique_ptr<Effect> create(const std::string& name, const std::filesystem::path& file) override;
};

} // namespace ferun::audio
