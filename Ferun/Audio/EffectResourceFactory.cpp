#include "Ferun/Audio/EffectResourceFactory.h"

#include "Ferun/Audio/ReverbEffect.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/XMLFile.h"

#include <boost/property_tree/ptree.hpp>

namespace ferun::audio {

std::unique_ptr<Effect> EffectResourceFactory::create(const std::string& name, const std::filesystem::path& file)
{
    boost::property_tree::ptree document;
    try {
        core::readXMLFile(file, document);
    } catch (const std::exception& exception) {
        FERUN_THROW("Could not read effect file \"" + file.string() + "\": " + exception.what());
    }
    if (document.empty()) {
        return std::make_unique<Effect>(name, file);
    }
    const std::string& type = document.front().first;
    if (type != "reverbEffect") {
        FERUN_THROW("Unknown effect type \"" + type + "\".");
    }
    return std::make_unique<ReverbEffect>(name, file);
}

} // namespace ferun::audio
