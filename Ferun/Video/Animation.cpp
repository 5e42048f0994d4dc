#include "Ferun/Video/Animation.h"

#include "Ferun/Core/AtomicFileWriter.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Math.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/XMLFile.h"
#include "Ferun/Video/TextReader.h"

#include <boost/property_tree/ptree.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <system_error>

namespace ferun::video {

namespace {

constexpr char animationMagic[3] = {'A', 'N', 'M'};
constexpr const char* animationVersion = "1.0";
// Translation x, y, z, rotation x, y, z, w and scale x, y, z as singles.
constexpr std::uint64_t keyframeSize = 10 * sizeof(float);
constexpr std::uint32_t standardFrameRate = 30;
// What one byte of the format counts.
constexpr std::size_t maxBones = 255;
// Bones a version 0.9 clip may have: what a model's skin holds.
constexpr std::size_t maxVersion_0_9Bones = 128;
// An XML clip spends ten numbers of text on what ANM holds in 40 bytes.
constexpr std::uint64_t maxXMLFileSize = 4 * ferun::core::limits::maxAnimationFileSize;

using boost::property_tree::ptree;

const std::string& requiredAttribute(const ptree& node, const std::string& name)
{
    return node.get_child("<xmlattr>." + name).data();
}

// The frame count of either version: at least one frame (a clip without one has no pose) and
// no more than a binary clip may hold.
std::uint32_t readFrameCount(const ptree& element)
{
    const std::uint32_t frames = ferun::core::toUnsignedInt(requiredAttribute(element, "frames"));
    if (frames == 0 || frames > ferun::core::limits::maxAnimationFrames) {
        throw std::runtime_error("The animation has " + std::to_string(frames) + " frames; from 1 to "
                                 + std::to_string(ferun::core::limits::maxAnimationFrames) + " are read.");
    }
    return frames;
}

// Every bone has exactly one keyframe a frame: the sampler and the writer rely on it.
std::runtime_error keyframeCountError(const std::string& bone, std::size_t keyframes, std::uint32_t frames)
{
    return std::runtime_error("Bone \"" + bone + "\" has " + std::to_string(keyframes) + " keyframes for "
                              + std::to_string(frames) + " frames.");
}

float optionalComponent(const ptree& node, const char* name, float fallback)
{
    const boost::optional<const ptree&> child = node.get_child_optional(std::string("<xmlattr>.") + name);
    if (!child) {
        return fallback;
    }
    TextReader reader(child->data());
    float value = fallback;
    std::string rest;
    // Unreadable is the default, as absent is.
    if (!reader.read(value) || reader.readName(rest)) {
        return fallback;
    }
    return value;
}

ferun::core::Vector readComponent(const ptree& node, float xyz)
{
    return {optionalComponent(node, "x", xyz), optionalComponent(node, "y", xyz), optionalComponent(node, "z", xyz),
            optionalComponent(node, "w", 1)};
}

std::string quotedPath(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

// A conversion that could not write names the source it leaves in place.
std::string keptSourceNote(const std::filesystem::path& source, const std::filesystem::path& target)
{
    return source == target ? std::string() : " " + quotedPath(source) + " stays.";
}

} // namespace

Animation::Animation(const std::string& name, const std::filesystem::path& path) : Resource(name, path) {}

double Animation::getDuration(std::uint32_t frameCount, std::uint32_t frameRate)
{
    return static_cast<double>(static_cast<float>(frameCount - 1) / static_cast<float>(frameRate));
}

void Animation::load()
{
    unload();
    bool convert = false;
    try {
        // Compared as written: "a.ANM" is no animation file.
        const std::string extension = getPath().extension().string();
        if (extension == ".anm") {
            loadANM();
        } else if (extension == ".xml") {
            convert = loadXML();
        }
    } catch (const std::exception& exception) {
        unload();
        FERUN_THROW(getPath().string() + ": " + exception.what());
    }
    if (convert) {
        save();
    }
    Resource::load();
}

bool Animation::loadXML()
{
    const std::filesystem::path& path = getPath();
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!error && size > maxXMLFileSize) {
        throw std::runtime_error("The file is larger than an animation may be.");
    }
    ptree document;
    ferun::core::readXMLFile(path, document);
    const ptree& element = document.get_child("animation");
    const std::string version = element.get<std::string>("<xmlattr>.version", "0.8");
    if (version == "0.9") {
        loadVersion_0_9(element);
        return true;
    }
    if (version == "1.0") {
        loadVersion_1_0(element);
        return true;
    }
    FERUN_LOG_WARNING(quotedPath(path) + ": Unsupported XML version \"" + version + "\".");
    return false;
}

void Animation::loadVersion_0_9(const ptree& element)
{
    const std::uint32_t frames = readFrameCount(element);
    const std::uint32_t rate = ferun::core::toUnsignedInt(requiredAttribute(element, "frameRate"));
    if (rate != standardFrameRate) {
        FERUN_THROW(ferun::core::Exception::makeAssertionText("frameRate == 30", getName()));
    }
    std::vector<std::string> names;
    std::vector<Keyframes> lists;
    for (const auto& [key, bone] : element) {
        if (key != "bone") {
            continue;
        }
        Keyframes keyframes;
        for (const auto& [frameKey, frame] : bone) {
            if (frameKey != "frame") {
                continue;
            }
            // Checked as they come, so a clip that lists too many frames sizes nothing by them.
            if (keyframes.size() == frames) {
                throw keyframeCountError(bone.get<std::string>("<xmlattr>.name", ""), frames + 1, frames);
            }
            Keyframe& keyframe = keyframes.emplace_back();
            for (const auto& [component, node] : frame) {
                if (component == "position") {
                    keyframe.translation = readComponent(node, 0);
                } else if (component == "rotation") {
                    keyframe.rotation = readComponent(node, 0);
                } else if (component == "scale") {
                    keyframe.scale = readComponent(node, 0);
                }
            }
        }
        const std::string& name = requiredAttribute(bone, "name");
        if (keyframes.size() != frames) {
            throw keyframeCountError(name, keyframes.size(), frames);
        }
        lists.push_back(std::move(keyframes));
        names.push_back(name);
    }
    if (lists.size() > maxVersion_0_9Bones) {
        FERUN_THROW(ferun::core::Exception::makeAssertionText("bones.size() <= 128"));
    }
    setContent(std::move(names), std::move(lists), frames, rate);
    duration = static_cast<double>(static_cast<float>(frames) / 30.0f);
}

void Animation::loadVersion_1_0(const ptree& element)
{
    const std::uint32_t frames = readFrameCount(element);
    const double rateText = ferun::core::toDouble(requiredAttribute(element, "frameRate"));
    // Halves away from zero; a rate that rounds to nothing gives no duration to play over.
    const double rounded = std::round(rateText);
    if (!(rounded >= 1) || rounded > 4294967295.0) {
        throw std::runtime_error("The frame rate " + requiredAttribute(element, "frameRate") + " rounds to no usable rate.");
    }
    const auto rate = static_cast<std::uint32_t>(rounded);
    std::vector<std::string> names;
    std::vector<Keyframes> lists;
    for (const auto& [key, bone] : element) {
        if (key != "bone") {
            continue;
        }
        const std::string& name = requiredAttribute(bone, "name");
        TextReader reader(bone.data());
        Keyframes keyframes;
        keyframes.reserve(std::min<std::size_t>(frames, reader.getCapacity() / 10));
        for (std::uint32_t frame = 0; frame < frames; ++frame) {
            float values[10];
            for (float& value : values) {
                if (!reader.read(value)) {
                    throw keyframeCountError(name, keyframes.size(), frames);
                }
            }
            Keyframe& keyframe = keyframes.emplace_back();
            keyframe.translation = ferun::core::Vector(values[0], values[1], values[2], 1);
            keyframe.rotation = ferun::core::Vector(values[3], values[4], values[5], values[6]);
            keyframe.scale = ferun::core::Vector(values[7], values[8], values[9], 1);
        }
        lists.push_back(std::move(keyframes));
        names.push_back(name);
    }
    setContent(std::move(names), std::move(lists), frames, rate);
    duration = static_cast<double>(static_cast<float>(frames) / static_cast<float>(rate));
}

void Animation::unload()
{
    bonesByName.clear();
    bones.clear();
    boneNames.clear();
    Resource::unload();
}

void Animation::loadANM()
{
    const std::filesystem::path& path = getPath();
    std::ifstream stream(path, std::ios::binary | std::ios::ate);
    if (!stream) {
        throw std::runtime_error("Could not open file " + quotedPath(path) + ".");
    }
    if (static_cast<std::uint64_t>(stream.tellg()) > ferun::core::limits::maxAnimationFileSize) {
        FERUN_LOG_WARNING(quotedPath(path) + ": The file is larger than an animation may be.");
        return;
    }
    ferun::core::Packet packet(stream);
    if (!stream) {
        throw std::runtime_error("Could not read file " + quotedPath(path) + ".");
    }
    Content content;
    const std::string problem = readANM(packet, content);
    if (!problem.empty()) {
        FERUN_LOG_WARNING(quotedPath(path) + ": " + problem);
        return;
    }
    if (content.frameRate != standardFrameRate) {
        // Clips are authored at 30 frames a second; another rate plays at its own speed, but the
        // artist should hear of it.
        std::cerr << getName() << std::endl;
    }
    setContent(std::move(content.boneNames), std::move(content.bones), content.frameCount, content.frameRate);
}

std::string Animation::readANM(ferun::core::Packet& packet, Content& content)
{
    char fileMagic[3] = {0, 0, 0};
    packet.decodeData(fileMagic, sizeof(fileMagic));
    if (!packet.isValid() || std::memcmp(fileMagic, animationMagic, sizeof(animationMagic)) != 0) {
        return "Not an ANM file.";
    }
    std::string fileVersion;
    packet.decode(fileVersion);
    if (!packet.isValid()) {
        return "Damaged ANM file.";
    }
    if (fileVersion != animationVersion) {
        return "Unknown ANM version \"" + fileVersion + "\".";
    }
    std::uint8_t boneCount = 0;
    std::uint32_t frameCount = 0;
    std::uint32_t frameRate = 0;
    packet.decode(boneCount);
    packet.decode(frameCount);
    packet.decode(frameRate);
    if (!packet.isValid()) {
        return "Damaged ANM file.";
    }
    // A clip without frames has no pose to sample, and without a rate no duration.
    if (frameCount == 0) {
        return "The animation has no frames.";
    }
    if (frameRate == 0) {
        return "The animation has a frame rate of 0.";
    }
    if (frameCount > ferun::core::limits::maxAnimationFrames) {
        return "The animation has " + std::to_string(frameCount) + " frames; at most "
            + std::to_string(ferun::core::limits::maxAnimationFrames) + " are read.";
    }
    // Every bone is at least its name's zero byte and its keyframes: nothing is sized from
    // counts the bytes left cannot hold.
    const std::uint64_t boneSize = 1 + std::uint64_t(frameCount) * keyframeSize;
    if (std::uint64_t(boneCount) * boneSize > packet.getRemainingSize()) {
        return "Damaged ANM file: " + std::to_string(boneCount) + " bones of " + std::to_string(frameCount)
            + " frames do not fit in the " + std::to_string(packet.getRemainingSize()) + " bytes left.";
    }
    content.frameCount = frameCount;
    content.frameRate = frameRate;
    content.boneNames.resize(boneCount);
    content.bones.resize(boneCount);
    // Sized only when a bone will fill it: a clip of no bones may claim many frames.
    std::vector<float> values(boneCount == 0 ? 0 : std::size_t(frameCount) * 10);
    for (std::size_t bone = 0; bone < boneCount && packet.isValid(); ++bone) {
        packet.decode(content.boneNames[bone]);
        packet.decodeData(values.data(), values.size() * sizeof(float));
        if (!packet.isValid()) {
            break;
        }
        Keyframes& keyframes = content.bones[bone];
        keyframes.resize(frameCount);
        for (std::size_t frame = 0; frame < frameCount; ++frame) {
            const float* value = values.data() + frame * 10;
            Keyframe& keyframe = keyframes[frame];
            keyframe.translation = ferun::core::Vector(value[0], value[1], value[2], 1);
            keyframe.rotation = ferun::core::Vector(value[3], value[4], value[5], value[6]);
            keyframe.scale = ferun::core::Vector(value[7], value[8], value[9], 1);
        }
    }
    if (!packet.isValid()) {
        return "Damaged ANM file.";
    }
    return {};
}

std::string Animation::writeANM(const std::vector<std::string>& boneNames, const std::vector<Keyframes>& bones,
                                std::uint32_t frameCount, std::uint32_t frameRate, ferun::core::Packet& packet)
{
    if (bones.size() > maxBones) {
        return "Cannot write " + std::to_string(bones.size()) + " bones; at most 255 fit.";
    }
    if (boneNames.size() != bones.size()) {
        return "The animation has " + std::to_string(boneNames.size()) + " bone names for " + std::to_string(bones.size())
            + " bones.";
    }
    for (std::size_t bone = 0; bone < bones.size(); ++bone) {
        if (bones[bone].size() != frameCount) {
            return "Bone \"" + boneNames[bone] + "\" has " + std::to_string(bones[bone].size()) + " keyframes for "
                + std::to_string(frameCount) + " frames.";
        }
    }
    packet.encodeData(animationMagic, sizeof(animationMagic));
    packet.encode(animationVersion);
    packet.encode(static_cast<std::uint8_t>(bones.size()));
    packet.encode(frameCount);
    packet.encode(frameRate);
    for (std::size_t bone = 0; bone < bones.size(); ++bone) {
        packet.encode(boneNames[bone]);
        for (const Keyframe& keyframe : bones[bone]) {
            const float values[10] = {keyframe.translation.x, keyframe.translation.y, keyframe.translation.z,
                                      keyframe.rotation.x, keyframe.rotation.y, keyframe.rotation.z,
                                      keyframe.rotation.w, keyframe.scale.x, keyframe.scale.y, keyframe.scale.z};
            packet.encodeData(values, sizeof(values));
        }
    }
    return {};
}

void Animation::save()
{
    if (getPath().empty()) {
        return;
    }
    ferun::core::Packet packet;
    const std::string problem = writeANM(boneNames, bones, frameCount, frameRate, packet);
    if (!problem.empty()) {
        FERUN_LOG_WARNING(quotedPath(getPath()) + ": " + problem);
        return;
    }
    const std::filesystem::path source = getPath();
    std::filesystem::path target = source;
    target.replace_extension(".anm");
    const ferun::core::AtomicFileWriter::Result result = ferun::core::AtomicFileWriter::write(
        target, std::string_view(packet.getData().data(), packet.getSize()));
    if (!result) {
        const std::string reason =
            result.step == ferun::core::AtomicFileWriter::Step::Replace
                ? ": " + std::make_error_code(static_cast<std::errc>(result.error)).message()
                : std::string();
        FERUN_LOG_WARNING(quotedPath(target) + ": Could not write the animation file" + reason + "." +
                          keptSourceNote(source, target));
        return;
    }
    // The source goes only once its clip is safe in the new file.
    if (source.extension().string() != ".anm") {
        std::filesystem::remove(source);
        setExtension(".anm");
    }
}

void Animation::setContent(std::vector<std::string> names, std::vector<Keyframes> lists, std::uint32_t frames,
                           std::uint32_t rate)
{
    FERUN_ASSERT(names.size() == lists.size());
    FERUN_ASSERT(frames != 0 && rate != 0);
    for (const Keyframes& keyframes : lists) {
        FERUN_ASSERT(keyframes.size() == frames);
    }
    boneNames = std::move(names);
    bones = std::move(lists);
    frameCount = frames;
    frameRate = rate;
    duration = getDuration(frameCount, frameRate);
    indexBones();
}

void Animation::indexBones()
{
    // Made once the bone list has its final size, so the references stay valid.
    bonesByName.clear();
    for (std::size_t bone = 0; bone < bones.size(); ++bone) {
        bonesByName.insert_or_assign(boneNames[bone], std::cref(bones[bone]));
    }
}

const Animation::Keyframes* Animation::getBone(const std::string& boneName) const
{
    const auto found = bonesByName.find(boneName);
    return found != bonesByName.end() ? &found->second.get() : nullptr;
}

void Animation::getBoneTransformations(std::vector<ferun::core::Matrix>& transformations, double time,
                                       const std::vector<ferun::core::Matrix>& bindPose) const
{
    if (transformations.size() != bones.size() || bindPose.size() != bones.size()) {
        FERUN_THROW("Animation \"" + getName() + "\": Animation bone count (" + std::to_string(bones.size())
                    + ") does not match mesh bone count (" + std::to_string(bindPose.size()) + ").");
    }
    if (bones.empty()) {
        return;
    }
    time = std::clamp(time, 0.0, duration);
    // A one-frame clip lasts no time: it holds its only frame.
    const float position =
        duration > 0 ? static_cast<float>(static_cast<double>(frameCount - 1) * (time / duration)) : 0.0f;
    const auto lower = static_cast<std::uint32_t>(std::floor(position));
    const auto upper = static_cast<std::uint32_t>(std::ceil(position));
    const float fraction = position - static_cast<float>(lower);
    const float rest = 1.0f - fraction;
    for (std::size_t bone = 0; bone < bones.size(); ++bone) {
        const Keyframes& keyframes = bones[bone];
        const Keyframe& first = keyframes[lower];
        const Keyframe& second = keyframes[std::min<std::size_t>(upper, keyframes.size() - 1)];
        const ferun::core::Vector translation(rest * first.translation.x + fraction * second.translation.x,
                                              rest * first.translation.y + fraction * second.translation.y,
                                              rest * first.translation.z + fraction * second.translation.z,
                                              first.translation.w);
        const float scale[3] = {rest * first.scale.x + fraction * second.scale.x,
                                rest * first.scale.y + fraction * second.scale.y,
                                rest * first.scale.z + fraction * second.scale.z};
        const ferun::core::Vector q = ferun::core::Math::interpolateQuaternions(first.rotation, second.rotation, fraction);
        // Element 4 r + c holds row r, column c of the row-vector matrix: rows are the rotated
        // axes, each column scaled by its scale component, the translation in the last row.
        const float rotation[3][3] = {
            {1 - 2 * (q.y * q.y + q.z * q.z), 2 * (q.x * q.y + q.w * q.z), 2 * (q.x * q.z - q.w * q.y)},
            {2 * (q.x * q.y - q.w * q.z), 1 - 2 * (q.x * q.x + q.z * q.z), 2 * (q.y * q.z + q.w * q.x)},
            {2 * (q.x * q.z + q.w * q.y), 2 * (q.y * q.z - q.w * q.x), 1 - 2 * (q.x * q.x + q.y * q.y)}};
        // The keyframe turns the bone about its bind position: move that to the origin,
        // transform, move back. With a bind position p the product is
        // T(-p) R T(p) = R with the last row t + p - p R.
        const ferun::core::Matrix& bind = bindPose[bone];
        const float p[3] = {bind[12], bind[13], bind[14]};
        ferun::core::Matrix& matrix = transformations[bone];
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                matrix[4 * row + column] = rotation[row][column] * scale[column];
            }
            matrix[4 * row + 3] = 0;
        }
        const float t[3] = {translation.x, translation.y, translation.z};
        for (int column = 0; column < 3; ++column) {
            matrix[12 + column] = t[column] + p[column] - (p[0] * matrix[column] + p[1] * matrix[4 + column]
                                                           + p[2] * matrix[8 + column]);
        }
        matrix[15] = 1;
    }
}

} // namespace ferun::video
