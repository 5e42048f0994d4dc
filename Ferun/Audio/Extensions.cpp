#include "Ferun/Audio/Extensions.h"

#include <mutex>

namespace ferun::audio {

namespace {

Extensions extensions;
std::once_flag loaded;

template<class Function>
void lookUp(Function& function, const char* name)
{
    function = reinterpret_cast<Function>(alGetProcAddress(name));
}

} // namespace

void Extensions::load(ALCdevice* device)
{
    // The entry points belong to the library, not to a device: the first open device finds
    // them for the whole run, and readers on loader threads see them set before any effect or
    // filter can be made (those need an open device).
    std::call_once(loaded, [device] {
        if (alcIsExtensionPresent(device, "ALC_EXT_EFX") == ALC_TRUE) {
            lookUp(extensions.alGenEffects, "alGenEffects");
            lookUp(extensions.alDeleteEffects, "alDeleteEffects");
            lookUp(extensions.alIsEffect, "alIsEffect");
            lookUp(extensions.alEffecti, "alEffecti");
            lookUp(extensions.alEffectf, "alEffectf");
            lookUp(extensions.alGetEffecti, "alGetEffecti");
            lookUp(extensions.alGetEffectf, "alGetEffectf");
            lookUp(extensions.alGenFilters, "alGenFilters");
            lookUp(extensions.alDeleteFilters, "alDeleteFilters");
            lookUp(extensions.alIsFilter, "alIsFilter");
            lookUp(extensions.alFilteri, "alFilteri");
            lookUp(extensions.alFilterf, "alFilterf");
            lookUp(extensions.alGetFilteri, "alGetFilteri");
            lookUp(extensions.alGetFilterf, "alGetFilterf");
            lookUp(extensions.alGenAuxiliaryEffectSlots, "alGenAuxiliaryEffectSlots");
            lookUp(extensions.alDeleteAuxiliaryEffectSlots, "alDeleteAuxiliaryEffectSlots");
            lookUp(extensions.alIsAuxiliaryEffectSlot, "alIsAuxiliaryEffectSlot");
            lookUp(extensions.alAuxiliaryEffectSloti, "alAuxiliaryEffectSloti");
            lookUp(extensions.alGetAuxiliaryEffectSloti, "alGetAuxiliaryEffectSloti");
        }
        if (alcIsExtensionPresent(device, "ALC_SOFT_device_reset") == ALC_TRUE) {
            extensions.alcResetDeviceSOFT =
                reinterpret_cast<LPALCRESETDEVICESOFT>(alcGetProcAddress(device, "alcResetDeviceSOFT"));
        }
    });
}

const Extensions& Extensions::get() { return extensions; }

bool Extensions::hasEFX() const
{
    return alGenEffects != nullptr && alDeleteEffects != nullptr && alIsEffect != nullptr && alEffecti != nullptr &&
           alEffectf != nullptr && alGetEffecti != nullptr && alGetEffectf != nullptr && alGenFilters != nullptr &&
           alDeleteFilters != nullptr && alIsFilter != nullptr && alFilteri != nullptr && alFilterf != nullptr &&
           alGetFilteri != nullptr && alGetFilterf != nullptr && alGenAuxiliaryEffectSlots != nullptr &&
           alDeleteAuxiliaryEffectSlots != nullptr && alIsAuxiliaryEffectSlot != nullptr &&
           alAuxiliaryEffectSloti != nullptr && alGetAuxiliaryEffectSloti != nullptr;
}

std::string getALErrorText(ALenum error)
{
    const ALchar* text = alGetString(error);
    return text != nullptr ? text : "Unknown error " + std::to_string(error);
}

std::string getALCErrorText(ALCdevice* device, ALCenum error)
{
    const ALCchar* text = alcGetString(device, error);
    return text != nullptr ? text : "Unknown error " + std::to_string(error);
}

} // namespace ferun::audio
