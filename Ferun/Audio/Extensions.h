#pragma once

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <string>

namespace ferun::audio {

// The OpenAL entry points beyond the core interface: the effects extension (effects, filters,
// auxiliary effect slots) and the device reset. They are looked up by name through the
// library's get-proc-address calls once a device is open, because a system's OpenAL need not
// export them; an entry point the library does not offer stays null.
class Extensions {
public:
    // Looks every entry point up on the device, once per process; later calls do nothing.
    static void load(ALCdevice* device);
    // The entry points; all null until load ran.
    static const Extensions& get();

    // True when the effects extension is complete.
    bool hasEFX() const;

    LPALGENEFFECTS alGenEffects = nullptr;
    LPALDELETEEFFECTS alDeleteEffects = nullptr;
    LPALISEFFECT alIsEffect = nullptr;
    LPALEFFECTI alEffecti = nullptr;
    LPALEFFECTF alEffectf = nullptr;
    LPALGETEFFECTI alGetEffecti = nullptr;
    LPALGETEFFECTF alGetEffectf = nullptr;

    LPALGENFILTERS alGenFilters = nullptr;
    LPALDELETEFILTERS alDeleteFilters = nullptr;
    LPALISFILTER alIsFilter = nullptr;
    LPALFILTERI alFilteri = nullptr;
    LPALFILTERF alFilterf = nullptr;
    LPALGETFILTERI alGetFilteri = nullptr;
    LPALGETFILTERF alGetFilterf = nullptr;

    LPALGENAUXILIARYEFFECTSLOTS alGenAuxiliaryEffectSlots = nullptr;
    LPALDELETEAUXILIARYEFFECTSLOTS alDeleteAuxiliaryEffectSlots = nullptr;
    LPALISAUXILIARYEFFECTSLOT alIsAuxiliaryEffectSlot = nullptr;
    LPALAUXILIARYEFFECTSLOTI alAuxiliaryEffectSloti = nullptr;
    LPALGETAUXILIARYEFFECTSLOTI alGetAuxiliaryEffectSloti = nullptr;

    LPALCRESETDEVICESOFT alcResetDeviceSOFT = nullptr;
};

// The library's text of an error code: alGetString of the code, or alcGetString on the device.
std::string getALErrorText(ALenum error);
std::string getALCErrorText(ALCdevice* device, ALCenum error);

} // namespace ferun::audio
