#pragma once

#include "Ferun/Audio/Effect.h"

#include <boost/property_tree/ptree_fwd.hpp>

#include <string>
#include <vector>

namespace ferun::audio {

// An EAX reverb whose file sets any of the reverb's properties by name:
//   <reverbEffect decayTime="2.5" density="0.5" decayHFLimit="1"/>
// An absent attribute keeps the reverb's default; child elements are ignored.
class ReverbEffect : public Effect {
public:
    // One property of the file: an OpenAL reverb parameter with its value.
    struct Property {
        int parameter = 0;
        bool integer = false;
        float value = 0.0f;
        int integerValue = 0;
    };
    using Properties = std::vector<Property>;

    ReverbEffect(const std::string& name, const std::filesystem::path& path);

    // Reads the file and sets its properties in file order. A bad file (not XML, no
    // "reverbEffect" element, a bad number, an unknown attribute) fails with one engine
    // exception that names the file and carries the first failure.
    void load() override;

    // The properties of a document, in file order; throws on the first bad attribute. The
    // file and the text forms read the document as every XML file of the engine is read.
    static Properties readProperties(const boost::property_tree::ptree& document);
    static Properties readFile(const std::filesystem::path& path);
    static Properties readText(const std::string& text);
};

} // namespace ferun::audio
