#include "Ferun/Audio/ReverbEffect.h"

#include "Ferun/Audio/Extensions.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/XMLFile.h"

#include <boost/property_tree/ptree.hpp>

#include <algorithm>
#include <array>
#include <string_view>

namespace ferun::audio {

namespace {

struct Attribute {
    std::string_view name;
    // 0 for the two pan vectors, which are accepted and not set.
    ALenum parameter;
    bool integer;
};

constexpr std::array<Attribute, 23> attributes = {{
    {"density", AL_EAXREVERB_DENSITY, false},
    {"diffusion", AL_EAXREVERB_DIFFUSION, false},
    {"gain", AL_EAXREVERB_GAIN, false},
    {"gainHF", AL_EAXREVERB_GAINHF, false},
    {"gainLF", AL_EAXREVERB_GAINLF, false},
    {"decayTime", AL_EAXREVERB_DECAY_TIME, false},
    {"decayHFRatio", AL_EAXREVERB_DECAY_HFRATIO, false},
    {"decayLFRatio", AL_EAXREVERB_DECAY_LFRATIO, false},
    {"reflectionsGain", AL_EAXREVERB_REFLECTIONS_GAIN, false},
    {"reflectionsDelay", AL_EAXREVERB_REFLECTIONS_DELAY, false},
    {"reflectionsPan", 0, false},
    {"lateReverbGain", AL_EAXREVERB_LATE_REVERB_GAIN, false},
    {"lateReverbDelay", AL_EAXREVERB_LATE_REVERB_DELAY, false},
    {"lateReverbPan", 0, false},
    {"echoTime", AL_EAXREVERB_ECHO_TIME, false},
    {"echoDepth", AL_EAXREVERB_ECHO_DEPTH, false},
    {"modulationTime", AL_EAXREVERB_MODULATION_TIME, false},
    {"modulationDepth", AL_EAXREVERB_MODULATION_DEPTH, false},
    {"airAbsorptionGainHF", AL_EAXREVERB_AIR_ABSORPTION_GAINHF, false},
    {"hfReference", AL_EAXREVERB_HFREFERENCE, false},
    {"lfReference", AL_EAXREVERB_LFREFERENCE, false},
    {"roomRolloffFactor", AL_EAXREVERB_ROOM_ROLLOFF_FACTOR, false},
    {"decayHFLimit", AL_EAXREVERB_DECAY_HFLIMIT, true},
}};

} // namespace

ReverbEffect::ReverbEffect(const std::string& name, const std::filesystem::path& path) : Effect(name, path)
{
    alGetError();
    Extensions::get().alEffecti(getEffect(), AL_EFFECT_TYPE, AL_EFFECT_EAXREVERB);
    if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
        FERUN_THROW("Could not create reverb effect. " + getALErrorText(error) + ".");
    }
}

ReverbEffect::Properties ReverbEffect::readProperties(const boost::property_tree::ptree& document)
{
    Properties properties;
    for (const auto& [childName, child] : document.get_child("reverbEffect")) {
        if (childName != "<xmlattr>") {
            continue;
        }
        for (const auto& [name, value] : child) {
            const auto attribute = std::find_if(attributes.begin(), attributes.end(),
                                                [&name = name](const Attribute& known) { return known.name == name; });
            if (attribute == attributes.end()) {
                FERUN_THROW("Invalid j \"" + name + "\".");
            }
            if (attribute->parameter == 0) {
                continue;
            }
            Property property;
            property.parameter = attribute->parameter;
            property.integer = attribute->integer;
            if (property.integer) {
                property.integerValue = core::toBool(value.data()) ? AL_TRUE : AL_FALSE;
            } else {
                property.value = core::toFloat(value.data());
            }
            properties.push_back(property);
        }
    }
    return properties;
}

ReverbEffect::Properties ReverbEffect::readFile(const std::filesystem::path& path)
{
    boost::property_tree::ptree document;
    core::readXMLFile(path, document);
    return readProperties(document);
}

ReverbEffect::Properties ReverbEffect::readText(const std::string& text)
{
    boost::property_tree::ptree document;
    core::readXMLText(text, document);
    return readProperties(document);
}

void ReverbEffect::load()
{
    Properties properties;
    try {
        properties = readFile(getPath());
    } catch (const std::exception& exception) {
        FERUN_THROW("Could not load reverb effect from file \"" + getPath().string() + "\": " + exception.what());
    }
    // Out-of-range values are clamped or refused by the library itself.
    const Extensions& extensions = Extensions::get();
    for (const Property& property : properties) {
        if (property.integer) {
            extensions.alEffecti(getEffect(), property.parameter, property.integerValue);
        } else {
            extensions.alEffectf(getEffect(), property.parameter, property.value);
        }
    }
    updateLastWriteTime();
    loaded = true;
}

} // namespace ferun::audio
