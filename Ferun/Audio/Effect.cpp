#include "Ferun/Audio/Effect.h"

#include "Ferun/Audio/Extensions.h"
#include "Ferun/Core/Exception.h"

namespace ferun::audio {

Effect::Effect(const std::string& name, const std::filesystem::path& path) : Resource(name, path)
{
    const Extensions& extensions = Extensions::get();
    if (!extensions.hasEFX()) {
        FERUN_THROW("Could not create effect. The effects extension is not available.");
    }
    alGetError();
    ALuint created = 0;
    extensions.alGenEffects(1, &created);
    if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
        FERUN_THROW("Could not create effect. " + getALErrorText(error) + ".");
    }
    effect = created;
}

Effect::~Effect()
{
    // Without a current context (the mixer closed the device first) the call does nothing and
    // the library freed the effect with its device.
    if (effect != 0) {
        Extensions::get().alDeleteEffects(1, &effect);
    }
}

} // namespace ferun::audio
