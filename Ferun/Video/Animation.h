#pragma once

#include "Ferun/Core/Matrix.h"
#include "Ferun/Core/Resource.h"
#include "Ferun/Core/Vector.h"

#include <boost/property_tree/ptree_fwd.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ferun::core {
class Packet;
}

namespace ferun::video {

// A skeletal clip: per bone one keyframe per frame, frames equally spaced at the frame rate.
// Bone i of a clip drives bone i of the mesh it is played on (by position, never by name).
// The binary form is ANM: "ANM", the version "1.0", an 8-bit bone count, 32-bit frame count
// and frame rate, then per bone its name and frame-count keyframes of 40 bytes (translation
// x, y, z; rotation x, y, z, w; scale x, y, z). Little-endian, no padding, strings ended by a
// zero byte. After loading a clip is read-only and may be sampled from several threads.
class Animation : public ferun::core::Resource {
public:
    struct Keyframe {
        ferun::core::Vector translation{0, 0, 0, 1};
        ferun::core::Vector rotation{0, 0, 0, 1};
        ferun::core::Vector scale{1, 1, 1, 1};
    };
    using Keyframes = std::vector<Keyframe>;

    Animation(const std::string& name, const std::filesystem::path& path);

    // Reads the ".anm" or ".xml" file (other extensions read nothing) and marks the clip
    // loaded. A file that cannot be opened or read, and an XML clip that cannot be read,
    // throw; a foreign, damaged or inconsistent ANM file logs a warning and leaves the clip
    // empty but loaded: nothing of a half-read clip is kept. An XML clip is then converted:
    // written as ANM beside it, after which the XML file is gone and the clip names the
    // ".anm" file; an XML version other than "0.9" or "1.0" reads nothing, with a warning,
    // and converts nothing.
    void load() override;
    // Empties the bones; duration, frame rate and frame count stay.
    void unload() override;
    // Writes the clip as ANM to a temporary file renamed over its ".anm" file. A clip the
    // format cannot hold (more than 255 bones, a bone without all its keyframes) is refused
    // with a warning and nothing is written.
    void save() override;
    void loadANM();
    // The readers of the XML document's "animation" element. Each throws on what it cannot
    // read, also on what the binary form cannot hold: a bone whose keyframes are not exactly
    // the frame count, no frames, or a frame rate that rounds to 0. The clip is replaced only
    // by a whole read. An XML clip lasts frames / frame rate until it is loaded from its ANM.
    void loadVersion_0_9(const boost::property_tree::ptree& element);
    void loadVersion_1_0(const boost::property_tree::ptree& element);

    // Decodes ANM bytes into the parts of a clip. Counts are checked against the bytes left
    // and the limits before anything is sized; returns "" or why the bytes were rejected.
    struct Content {
        std::vector<std::string> boneNames;
        std::vector<Keyframes> bones;
        std::uint32_t frameCount = 0;
        std::uint32_t frameRate = 0;
    };
    static std::string readANM(ferun::core::Packet& packet, Content& content);
    // Appends the ANM bytes of the parts; returns "" or why the format cannot hold them.
    static std::string writeANM(const std::vector<std::string>& boneNames, const std::vector<Keyframes>& bones,
                                std::uint32_t frameCount, std::uint32_t frameRate, ferun::core::Packet& packet);

    // One matrix per bone for the time (clamped to the clip) against the mesh's bone matrices:
    // the bone's keyframe applied about its bind position. The caller sizes transformations
    // to the bone count; a bone count other than the mesh's throws and writes nothing.
    // Allocates nothing.
    void getBoneTransformations(std::vector<ferun::core::Matrix>& transformations, double time,
                                const std::vector<ferun::core::Matrix>& bindPose) const;

    // Replaces the whole clip (tools and tests make clips in code). Every list must hold
    // frameCount keyframes; the duration follows from the frame count and rate.
    void setContent(std::vector<std::string> boneNames, std::vector<Keyframes> bones, std::uint32_t frameCount,
                    std::uint32_t frameRate);

    double getDuration() const { return duration; }
    std::uint32_t getFrameCount() const { return frameCount; }
    std::uint32_t getFrameRate() const { return frameRate; }
    const std::vector<std::string>& getBoneNames() const { return boneNames; }
    const std::vector<Keyframes>& getBones() const { return bones; }
    // Null for a name no bone has; a name given twice names its last bone.
    const Keyframes* getBone(const std::string& boneName) const;

    // (frameCount - 1) / frameRate in single precision, as the format has always timed clips:
    // 31 frames at 30 a second last exactly one second.
    static double getDuration(std::uint32_t frameCount, std::uint32_t frameRate);

private:
    void indexBones();
    // Returns whether a version was read.
    bool loadXML();

    std::vector<std::string> boneNames;
    std::vector<Keyframes> bones;
    std::map<std::string, std::reference_wrapper<const Keyframes>> bonesByName;
    double duration = 0;
    std::uint32_t frameRate = 0;
    std::uint32_t frameCount = 0;
};

} // namespace ferun::video
