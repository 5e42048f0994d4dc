#include "Ferun/Core/Packet.h"
#include "Ferun/Core/XMLFile.h"
#include "Ferun/Video/Animation.h"

#include <boost/property_tree/ptree.hpp>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

// XML animations come from mods: the first byte picks the version, the rest is the document.
// Any text either reads into a clip whose every bone holds one keyframe a frame at a rate
// above 0, which then writes as ANM (up to 255 bones), or is refused with an exception.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    ferun::video::Animation clip("Fuzz", {});
    try {
        boost::property_tree::ptree document;
        ferun::core::readXMLText(std::string(reinterpret_cast<const char*>(data) + 1, size - 1), document);
        const boost::property_tree::ptree& element = document.get_child("animation");
        if ((data[0] & 1) == 0) {
            clip.loadVersion_0_9(element);
        } else {
            clip.loadVersion_1_0(element);
        }
    } catch (const std::exception&) {
        if (!clip.getBones().empty()) {
            __builtin_trap();
        }
        return 0;
    }
    if (clip.getFrameCount() == 0 || clip.getFrameRate() == 0 || clip.getBoneNames().size() != clip.getBones().size()) {
        __builtin_trap();
    }
    for (const auto& keyframes : clip.getBones()) {
        if (keyframes.size() != clip.getFrameCount()) {
            __builtin_trap();
        }
    }
    ferun::core::Packet packet;
    const bool written = ferun::video::Animation::writeANM(clip.getBoneNames(), clip.getBones(), clip.getFrameCount(),
                                                           clip.getFrameRate(), packet)
                             .empty();
    if (written != (clip.getBones().size() <= 255)) {
        __builtin_trap();
    }
    return 0;
}
