#include "Ferun/Audio/AuxiliaryEffectSlot.h"

#include "Ferun/Audio/Effect.h"
#include "Ferun/Audio/Extensions.h"
#include "Ferun/Core/Exception.h"

namespace ferun::audio {

AuxiliaryEffectSlot::AuxiliaryEffectSlot()
{
    const Extensions& extensions = Extensions::get();
    if (!extensions.hasEFX()) {
        failed = true;
        return;
    }
    alGetError();
    extensions.alGenAuxiliaryEffectSlots(1, &slot);
    failed = alGetError() != AL_NO_ERROR;
}

AuxiliaryEffectSlot::~AuxiliaryEffectSlot()
{
    if (!failed) {
        Extensions::get().alDeleteAuxiliaryEffectSlots(1, &slot);
    }
}

void AuxiliaryEffectSlot::setEffect(Effect* next)
{
    effect = next;
    const Extensions& extensions = Extensions::get();
    alGetError();
    extensions.alAuxiliaryEffectSloti(slot, AL_EFFECTSLOT_EFFECT,
                                      next != nullptr ? static_cast<ALint>(next->getEffect()) : AL_EFFECT_NULL);
    if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
        FERUN_THROW("Could not load effect into auxiliary effect slot. " + getALErrorText(error) + ".");
    }
    if (next != nullptr) {
        extensions.alAuxiliaryEffectSloti(slot, AL_EFFECTSLOT_AUXILIARY_SEND_AUTO, next->isSendAuto() ? AL_TRUE : AL_FALSE);
    }
}

} // namespace ferun::audio
