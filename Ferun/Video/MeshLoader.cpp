#include "Ferun/Video/MeshLoader.h"

#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Video/Mesh.h"

#include <boost/property_tree/ptree.hpp>

#include <cstring>
#include <fstream>
#include <system_error>

namespace ferun::video {

namespace {

constexpr char magic[3] = {'M', 'S', 'H'};
constexpr const char* version = "1.0";
// What one byte of the format counts.
constexpr std::uint64_t maxByteCount = 255;

std::string quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

} // namespace

void MeshLoader::load()
{
    const std::filesystem::path& path = mesh.getPath();
    if (path.empty()) {
        return;
    }
    mesh.setBones(std::make_unique<Bones>());
    mesh.setBoundingVolumes(std::make_unique<BoundingVolumes>());
    // Compared as written: "a.MSH" is no mesh file.
    if (path.extension().string() == ".msh") {
        loadMSH();
    }
}

void MeshLoader::save()
{
    if (!mesh.getPath().empty()) {
        saveMSH();
    }
}

void MeshLoader::loadMSH()
{
    const std::filesystem::path& path = mesh.getPath();
    Content content;
    std::string problem;
    std::ifstream stream(path, std::ios::binary | std::ios::ate);
    if (!stream) {
        problem = "Could not open the file.";
    } else if (static_cast<std::uint64_t>(stream.tellg()) > ferun::core::limits::maxMeshFileSize) {
        problem = "The file is larger than a mesh may be.";
    } else {
        ferun::core::Packet packet(stream);
        problem = readMSH(packet, content);
    }
    Vertices& vertices = mesh.getVertices();
    if (!problem.empty()) {
        FERUN_LOG_WARNING(quoted(path) + ": " + problem);
        // Nothing of a damaged file is kept: the mesh is empty and draws nothing.
        vertices.getLayout().clear();
        vertices.getData().clear();
        if (Indices* indices = mesh.getIndices()) {
            indices->getData().clear();
        }
        return;
    }
    mesh.setBones(std::move(content.bones));
    mesh.setBoundingVolumes(std::move(content.boundingVolumes));
    // The file's layout replaces the old one, so a reload of a changed file does not add to it.
    vertices.getLayout() = std::move(content.layout);
    vertices.getData() = std::move(content.vertices);
    if (!content.indexed) {
        mesh.setIndices(nullptr, true);
        return;
    }
    if (mesh.getIndices() == nullptr) {
        mesh.setIndices(std::make_shared<Indices>(mesh.getVideo()), true);
    }
    mesh.getIndices()->getData() = std::move(content.indices);
}

std::string MeshLoader::readMSH(ferun::core::Packet& packet, Content& content)
{
    char fileMagic[3] = {0, 0, 0};
    packet.decodeData(fileMagic, sizeof(fileMagic));
    if (std::memcmp(fileMagic, magic, sizeof(magic)) != 0) {
        return "Not a MSH file.";
    }
    std::string fileVersion;
    packet.decode(fileVersion);
    if (!packet.isValid()) {
        return "Damaged MSH file.";
    }
    if (fileVersion != version) {
        return "Unknown MSH version \"" + fileVersion + "\".";
    }

    content.bones = std::make_unique<Bones>();
    std::uint8_t boneCount = 0;
    packet.decode(boneCount);
    // A bone is at least its name's zero byte and 64 matrix bytes.
    if (boneCount > packet.getRemainingSize() / 65) {
        packet.invalidate("Packet read error (bones=" + std::to_string(boneCount) + ").");
    }
    if (packet.isValid() && boneCount != 0) {
        Bones& bones = *content.bones;
        bones.getNames().resize(boneCount);
        bones.getTransformations().resize(boneCount);
        for (std::uint32_t bone = 0; bone < boneCount && packet.isValid(); ++bone) {
            packet.decode(bones.getNames()[bone]);
            float elements[16];
            packet.decodeData(elements, sizeof(elements));
            ferun::core::Matrix& matrix = bones.getTransformations()[bone];
            for (int element = 0; element < 16; ++element) {
                matrix[element] = elements[element];
            }
            // A name given twice names its last bone.
            bones.getNameMap()[bones.getNames()[bone]] = bone;
        }
    }

    content.boundingVolumes = std::make_unique<BoundingVolumes>();
    if (packet.isValid()) {
        content.boundingVolumes->deserialize(packet);
    }

    std::uint8_t attributeCount = 0;
    packet.decode(attributeCount);
    for (std::uint32_t attribute = 0; attribute < attributeCount && packet.isValid(); ++attribute) {
        std::string name;
        std::uint8_t size = 0;
        packet.decode(name);
        packet.decode(size);
        content.layout.addAttribute(name, size);
    }

    // Every float and index takes 4 bytes: no count beyond the bytes left sizes anything.
    const std::uint32_t floatCount = packet.readCount(sizeof(float));
    // An empty list has no storage to read into.
    if (packet.isValid() && floatCount != 0) {
        content.vertices.resize(floatCount);
        packet.decodeData(content.vertices.data(), std::uint64_t(floatCount) * sizeof(float));
    }
    const std::uint32_t indexCount = packet.readCount(sizeof(std::uint32_t));
    if (packet.isValid() && indexCount != 0) {
        content.indexed = true;
        content.indices.resize(indexCount);
        packet.decodeData(content.indices.data(), std::uint64_t(indexCount) * sizeof(std::uint32_t));
    }
    if (!packet.isValid()) {
        return "Damaged MSH file.";
    }

    const std::uint32_t layoutSize = content.layout.getSize();
    const std::uint32_t vertexCount = layoutSize == 0 ? 0 : floatCount / layoutSize;
    for (std::uint32_t index : content.indices) {
        if (index >= vertexCount) {
            return "Index " + std::to_string(index) + " is beyond the mesh's " + std::to_string(vertexCount) + " vertices.";
        }
    }
    return {};
}

std::string MeshLoader::writeMSH(const Bones* bones, const BoundingVolumes* boundingVolumes, const VertexLayout& layout,
                                 const std::vector<float>& vertices, const std::vector<std::uint32_t>* indices,
                                 ferun::core::Packet& packet)
{
    const std::size_t boneCount = bones != nullptr ? bones->getNames().size() : 0;
    if (boneCount > maxByteCount) {
        return "Cannot write " + std::to_string(boneCount) + " bones; at most 255 fit.";
    }
    if (layout.getAttributes().size() > maxByteCount) {
        return "Cannot write " + std::to_string(layout.getAttributes().size()) + " vertex attributes; at most 255 fit.";
    }
    for (const VertexLayout::Attribute& attribute : layout.getAttributes()) {
        if (attribute.second > maxByteCount) {
            return "Cannot write the vertex attribute \"" + attribute.first + "\" of " + std::to_string(attribute.second)
                + " floats; at most 255 fit.";
        }
    }
    if (vertices.size() > ferun::core::limits::maxContainerCount
        || (indices != nullptr && indices->size() > ferun::core::limits::maxContainerCount)) {
        return "Cannot write more than 2^32 - 1 floats or indices.";
    }
    if (bones != nullptr && bones->getTransformations().size() < boneCount) {
        return "The bone table lacks transformations.";
    }

    packet.encodeData(magic, sizeof(magic));
    packet.encode(version);
    packet.encode(static_cast<std::uint8_t>(boneCount));
    for (std::size_t bone = 0; bone < boneCount; ++bone) {
        packet.encode(bones->getNames()[bone]);
        packet.encodeData(bones->getTransformations()[bone].data(), 16 * sizeof(float));
    }
    if (boundingVolumes != nullptr) {
        boundingVolumes->serialize(packet);
    } else {
        BoundingVolumes().serialize(packet);
    }
    packet.encode(static_cast<std::uint8_t>(layout.getAttributes().size()));
    for (const VertexLayout::Attribute& attribute : layout.getAttributes()) {
        packet.encode(attribute.first);
        packet.encode(static_cast<std::uint8_t>(attribute.second));
    }
    packet.encode(static_cast<std::uint32_t>(vertices.size()));
    packet.encodeData(vertices.data(), vertices.size() * sizeof(float));
    if (indices != nullptr) {
        packet.encode(static_cast<std::uint32_t>(indices->size()));
        packet.encodeData(indices->data(), indices->size() * sizeof(std::uint32_t));
    } else {
        packet.encode(std::uint32_t(0));
    }
    return {};
}

void MeshLoader::saveMSH()
{
    const std::filesystem::path source = mesh.getPath();
    ferun::core::Packet packet;
    const Indices* indices = mesh.getIndices();
    const std::string problem = writeMSH(mesh.getBones(), mesh.getBoundingVolumes(), mesh.getVertices().getLayout(),
                                         mesh.getVertices().getData(), indices != nullptr ? &indices->getData() : nullptr,
                                         packet);
    if (!problem.empty()) {
        FERUN_LOG_WARNING(quoted(source) + ": " + problem);
        return;
    }

    std::filesystem::path target = source;
    target.replace_extension(".msh");
    std::filesystem::path temporary = target;
    temporary += ".tmp";
    {
        std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
        if (stream) {
            stream.write(packet.getData().data(), static_cast<std::streamsize>(packet.getSize()));
        }
        if (!stream || !stream.flush()) {
            stream.close();
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            FERUN_LOG_WARNING(quoted(target) + ": Could not write the mesh file.");
            return;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        FERUN_LOG_WARNING(quoted(target) + ": Could not write the mesh file: " + error.message());
        return;
    }
    // The source goes only once its mesh is safe in the new file.
    if (source.extension().string() != ".msh") {
        std::filesystem::remove(source);
        mesh.setExtension(".msh");
    }
}

} // namespace ferun::video
