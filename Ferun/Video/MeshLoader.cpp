#include "Ferun/Video/MeshLoader.h"

#include "Ferun/Core/AtomicFileWriter.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/XMLFile.h"
#include "Ferun/Video/Mesh.h"
#include "Ferun/Video/TextReader.h"

#include <boost/property_tree/ptree.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <numeric>
#include <stdexcept>
#include <system_error>

namespace ferun::video {

namespace {

constexpr char magic[3] = {'M', 'S', 'H'};
constexpr const char* version = "1.0";
// What one byte of the format counts.
constexpr std::uint64_t maxByteCount = 255;

std::string quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

// A conversion that could not write names the source it leaves in place.
std::string keptSource(const std::filesystem::path& source, const std::filesystem::path& target)
{
    return source == target ? std::string() : " " + quoted(source) + " stays.";
}

using boost::property_tree::ptree;

// A required attribute: the property tree's "No such node" error when it is missing.
const std::string& attribute(const ptree& node, const std::string& name)
{
    return node.get_child("<xmlattr>." + name).data();
}

float requiredFloat(const ptree& node, const std::string& name)
{
    const float value = ferun::core::toFloat(attribute(node, name));
    if (!std::isfinite(value)) {
        throw std::runtime_error("\"" + name + "\" is not a finite number.");
    }
    return value;
}

// An optional value at a path such as "position.<xmlattr>.x": absent or unreadable gives the
// default.
float optionalFloat(const ptree& node, const std::string& path, float fallback)
{
    const boost::optional<const ptree&> child = node.get_child_optional(path);
    if (!child) {
        return fallback;
    }
    try {
        const float value = ferun::core::toFloat(child->data());
        return std::isfinite(value) ? value : fallback;
    } catch (const std::exception&) {
        return fallback;
    }
}

// The number of an element of a list of count elements, held as a float in the file.
std::uint32_t listNumber(float value, std::size_t count, const std::string& what)
{
    if (!(value >= 0) || value != std::floor(value) || value >= static_cast<float>(count)) {
        throw std::runtime_error(what + " " + ferun::core::formatDecimal(value, 6, true) + " is not one of the "
                                 + std::to_string(count) + " there are.");
    }
    return static_cast<std::uint32_t>(value);
}

// The row-vector transformation of a translation, a rotation quaternion and a scale, as the
// animations build it: rows are the turned axes, each column scaled, the translation last.
ferun::core::Matrix transformation(const ferun::core::Vector& t, const ferun::core::Vector& q,
                                   const ferun::core::Vector& s)
{
    const float rotation[3][3] = {
        {1 - 2 * (q.y * q.y + q.z * q.z), 2 * (q.x * q.y + q.w * q.z), 2 * (q.x * q.z - q.w * q.y)},
        {2 * (q.x * q.y - q.w * q.z), 1 - 2 * (q.x * q.x + q.z * q.z), 2 * (q.y * q.z + q.w * q.x)},
        {2 * (q.x * q.z + q.w * q.y), 2 * (q.y * q.z - q.w * q.x), 1 - 2 * (q.x * q.x + q.y * q.y)}};
    const float scale[3] = {s.x, s.y, s.z};
    ferun::core::Matrix matrix;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            matrix[4 * row + column] = rotation[row][column] * scale[column];
        }
        matrix[4 * row + 3] = 0;
    }
    matrix[12] = t.x;
    matrix[13] = t.y;
    matrix[14] = t.z;
    matrix[15] = 1;
    return matrix;
}

// Read meshes are written as MSH: no reader makes more vertex data than a mesh file holds.
void checkVertexData(const std::vector<float>& vertices)
{
    if (vertices.size() > ferun::core::limits::maxMeshFileSize / sizeof(float)) {
        throw std::runtime_error("The mesh has more vertex data than a mesh file may hold.");
    }
}

// More attributes or bones than MSH counts would be read and then refused by the writer: an
// XML file that lies this way is refused at once.
constexpr std::size_t maxCount = 255;

// One position's influences: bone numbers and weights, padded with zeros to four.
void loadBoneWeights(const ptree& node, const std::string& meshName, std::vector<float>& weights,
                     std::vector<float>& boneNumbers)
{
    std::size_t count = 0;
    float numbers[4] = {0, 0, 0, 0};
    float values[4] = {0, 0, 0, 0};
    for (const auto& [key, bone] : node) {
        if (key != "bone") {
            continue;
        }
        if (count == 4) {
            count = 5;
            break;
        }
        numbers[count] = requiredFloat(bone, "id");
        values[count] = requiredFloat(bone, "weight");
        ++count;
    }
    if (count == 0 || count > 4) {
        throw std::runtime_error(meshName + ": Vertex " + node.get<std::string>("<xmlattr>.id", "")
                                 + " has invalid number of bone weights.");
    }
    boneNumbers.insert(boneNumbers.end(), numbers, numbers + 4);
    weights.insert(weights.end(), values, values + 4);
}

struct Lists {
    std::vector<float> positions;
    std::vector<float> coordinates;
    std::vector<float> normals;
    std::vector<float> weights;
    std::vector<float> boneNumbers;
};

// Appends one triangle: three vertices, each corner taking what its numbers pick from the
// lists at the attributes' offsets; the tangent stays zero until the tangents are computed.
void loadFace(const ptree& face, const std::string& meshName, const Lists& lists, const VertexLayout& layout,
              std::vector<float>& vertices)
{
    struct Kind {
        const char* element;
        const char* plural;
        const std::vector<float>& list;
        std::size_t width;
        float numbers[3];
        std::size_t count;
    };
    Kind kinds[3] = {{"vertex", "positions", lists.positions, 3, {}, 0},
                     {"textureCoordinate", "texture coordinates", lists.coordinates, 2, {}, 0},
                     {"normal", "normals", lists.normals, 3, {}, 0}};
    const std::string prefix = "Face in mesh \"" + meshName + "\" has ";
    for (const auto& [key, child] : face) {
        for (Kind& kind : kinds) {
            if (key != kind.element) {
                continue;
            }
            if (kind.count == 3) {
                throw std::runtime_error(prefix + "too many " + kind.plural + ". Only triangles are supported.");
            }
            kind.numbers[kind.count++] = requiredFloat(child, "id");
        }
    }
    std::uint32_t corners[3][3] = {};
    for (std::size_t k = 0; k < 3; ++k) {
        Kind& kind = kinds[k];
        if (kind.list.empty() && kind.count == 0) {
            continue;
        }
        // A corner without a number would take whatever a missing number means: refused.
        if (kind.count < 3) {
            throw std::runtime_error(prefix + "too few " + std::string(kind.plural) + ". Only triangles are supported.");
        }
        for (std::size_t corner = 0; corner < 3; ++corner) {
            corners[k][corner] = listNumber(kind.numbers[corner], kind.list.size() / kind.width,
                                            prefix + "a corner whose " + kind.element);
        }
    }
    const std::size_t influenceCount = lists.weights.size() / 4;
    const std::uint32_t stride = layout.getSize();
    const std::size_t first = vertices.size();
    vertices.resize(first + 3 * std::size_t(stride), 0.0f);
    for (std::size_t corner = 0; corner < 3; ++corner) {
        float* vertex = vertices.data() + first + corner * stride;
        const std::uint32_t position = corners[0][corner];
        if (!lists.positions.empty()) {
            std::copy_n(lists.positions.data() + 3 * std::size_t(position), 3,
                        vertex + layout.getOffset(VertexLayout::position));
        }
        if (!lists.weights.empty()) {
            if (position >= influenceCount) {
                throw std::runtime_error(prefix + "a corner at position " + std::to_string(position)
                                         + ", which has no bone weights.");
            }
            std::copy_n(lists.weights.data() + 4 * std::size_t(position), 4,
                        vertex + layout.getOffset(VertexLayout::boneWeights));
            std::copy_n(lists.boneNumbers.data() + 4 * std::size_t(position), 4,
                        vertex + layout.getOffset(VertexLayout::boneIndices));
        }
        if (!lists.coordinates.empty()) {
            std::copy_n(lists.coordinates.data() + 2 * std::size_t(corners[1][corner]), 2,
                        vertex + layout.getOffset(VertexLayout::textureCoordinate));
        }
        if (!lists.normals.empty()) {
            std::copy_n(lists.normals.data() + 3 * std::size_t(corners[2][corner]), 3,
                        vertex + layout.getOffset(VertexLayout::normal));
        }
    }
    checkVertexData(vertices);
}

// Positions, influences, texture coordinates and normals in the order every reader lays them
// out, and a tangent when all three that make one are there.
void addStandardLayout(VertexLayout& layout, bool positions, bool influences, bool coordinates, bool normals)
{
    if (positions) {
        layout.addAttribute(VertexLayout::position, 3);
    }
    if (influences) {
        layout.addAttribute(VertexLayout::boneWeights, 4);
        layout.addAttribute(VertexLayout::boneIndices, 4);
    }
    if (coordinates) {
        layout.addAttribute(VertexLayout::textureCoordinate, 2);
    }
    if (normals) {
        layout.addAttribute(VertexLayout::normal, 3);
    }
    if (positions && coordinates && normals) {
        layout.addAttribute(VertexLayout::tangent, 4);
    }
}

void checkIndices(const MeshLoader::Content& content)
{
    const std::uint32_t layoutSize = content.layout.getSize();
    const std::size_t vertexCount = layoutSize == 0 ? 0 : content.vertices.size() / layoutSize;
    for (std::uint32_t index : content.indices) {
        if (index >= vertexCount) {
            throw std::runtime_error("Index " + std::to_string(index) + " is beyond the mesh's "
                                     + std::to_string(vertexCount) + " vertices.");
        }
    }
}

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
    const std::string extension = path.extension().string();
    if (extension == ".msh") {
        loadMSH();
    } else if (extension == ".xml" || extension == ".dae") {
        loadDocument(extension);
    }
}

void MeshLoader::loadDocument(const std::string& extension)
{
    const std::filesystem::path path = mesh.getPath();
    Content content;
    content.bones = std::make_unique<Bones>();
    content.boundingVolumes = std::make_unique<BoundingVolumes>();
    std::vector<std::string> warnings;
    std::string unsupportedVersion;
    try {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(path, error);
        if (!error && size > ferun::core::limits::maxMeshFileSize) {
            throw std::runtime_error("The file is larger than a mesh may be.");
        }
        ptree document;
        ferun::core::readXMLFile(path, document);
        if (extension == ".dae") {
            loadCOLLADA(document, content, warnings);
        } else {
            const ptree& element = document.get_child("mesh");
            const std::string version = element.get<std::string>("<xmlattr>.version", "0.9");
            if (version == "0.9") {
                loadXML_0_9(element, mesh.getName(), content);
            } else if (version == "1.0") {
                loadXML_1_0(element, content);
            } else {
                unsupportedVersion = version;
            }
        }
    } catch (const std::exception& exception) {
        // Nothing of a file that failed reaches the mesh: it stays empty.
        mesh.getVertices().getLayout().clear();
        mesh.getVertices().getData().clear();
        mesh.setIndices(nullptr, true);
        FERUN_THROW("Failed to load " + quoted(path) + ": " + exception.what());
    }
    for (const std::string& warning : warnings) {
        FERUN_LOG_WARNING(quoted(path) + ": " + warning);
    }
    if (!unsupportedVersion.empty()) {
        // Converting would replace the file with an empty mesh: it stays for a newer engine.
        FERUN_LOG_WARNING(quoted(path) + ": Unsupported XML version \"" + unsupportedVersion + "\".");
        mesh.getVertices().getLayout().clear();
        mesh.getVertices().getData().clear();
        mesh.setIndices(nullptr, true);
        return;
    }
    apply(content);
    mesh.computeTangents();
    mesh.getBoundingVolumes()->computeBox(mesh);
    mesh.getBoundingVolumes()->computeSphere(mesh);
    if (extension == ".xml") {
        saveMSH();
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
    std::ifstream stream(path, std::ios::binary);
    problem = stream ? readMSH(stream, content) : "Could not open the file.";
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
    apply(content);
}

void MeshLoader::apply(Content& content)
{
    Vertices& vertices = mesh.getVertices();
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

std::string MeshLoader::readMSHHead(ferun::core::Packet& packet, Content& content)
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
    return packet.isValid() ? std::string() : "Damaged MSH file.";
}

std::string MeshLoader::checkMSHIndices(const Content& content)
{
    const std::uint32_t layoutSize = content.layout.getSize();
    const auto vertexCount =
        static_cast<std::uint32_t>(layoutSize == 0 ? 0 : content.vertices.size() / layoutSize);
    // A block of indices is tested without a branch per index, which lets the compiler compare
    // many at once; only a block holding a bad index is searched for the first one, the one the
    // warning names.
    constexpr std::size_t block = 4096;
    const std::uint32_t* const indices = content.indices.data();
    const std::size_t count = content.indices.size();
    for (std::size_t start = 0; start < count; start += block) {
        const std::size_t end = std::min(count, start + block);
        std::uint32_t beyond = 0;
        for (std::size_t at = start; at < end; ++at) {
            beyond |= static_cast<std::uint32_t>(indices[at] >= vertexCount);
        }
        if (beyond == 0) {
            continue;
        }
        const std::uint32_t* const first =
            std::find_if(indices + start, indices + end, [vertexCount](std::uint32_t index) { return index >= vertexCount; });
        return "Index " + std::to_string(*first) + " is beyond the mesh's " + std::to_string(vertexCount) + " vertices.";
    }
    return {};
}

std::string MeshLoader::readMSH(ferun::core::Packet& packet, Content& content)
{
    std::string problem = readMSHHead(packet, content);
    if (!problem.empty()) {
        return problem;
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
    return checkMSHIndices(content);
}

namespace {

// Reads a 32-bit count and then that many 4-byte values straight from the file into the list,
// with the file's size as the bound: the count must fit in the bytes left. False when it does
// not or the read comes up short.
template<class T>
bool readMSHArrayFromFile(std::istream& stream, std::uint64_t& bytesLeft, std::vector<T>& list)
{
    static_assert(sizeof(T) == 4, "floats and indices take 4 bytes");
    std::uint32_t count = 0;
    if (bytesLeft < sizeof(count) || !stream.read(reinterpret_cast<char*>(&count), sizeof(count))) {
        return false;
    }
    bytesLeft -= sizeof(count);
    const std::uint64_t bytes = std::uint64_t(count) * sizeof(T);
    if (bytes > bytesLeft) {
        return false;
    }
    list.resize(count);
    if (count != 0 && !stream.read(reinterpret_cast<char*>(list.data()), static_cast<std::streamsize>(bytes))) {
        return false;
    }
    bytesLeft -= bytes;
    return true;
}

} // namespace

std::string MeshLoader::readMSH(std::istream& stream, Content& content)
{
    stream.seekg(0, std::ios::end);
    const std::streamoff end = stream.tellg();
    if (end < 0) {
        return "Could not read the file.";
    }
    const auto fileSize = static_cast<std::uint64_t>(end);
    if (fileSize > ferun::core::limits::maxMeshFileSize) {
        return "The file is larger than a mesh may be.";
    }
    // A large mesh is nearly all vertices and indices. Its head (bones, bounding volumes,
    // layout) is parsed from the first block, and the two lists are read from the file straight
    // into their own storage, so the bulk of the file is copied once, as a plain read would.
    // Anything the fast way does not take (a damaged or foreign file, or a head larger than the
    // block, which only hundreds of long-named bones or volumes make and which logs the block's
    // short read once) is read again whole, which gives every such file its usual verdict.
    constexpr std::uint64_t headBlock = 64 * 1024;
    if (fileSize > headBlock) {
        ferun::core::Packet head;
        head.getData().resize(headBlock);
        stream.seekg(0);
        if (stream.read(head.getData().data(), static_cast<std::streamsize>(headBlock))) {
            Content fast;
            if (readMSHHead(head, fast).empty()) {
                std::uint64_t bytesLeft = fileSize - head.getDecodePosition();
                stream.seekg(static_cast<std::streamoff>(head.getDecodePosition()));
                if (readMSHArrayFromFile(stream, bytesLeft, fast.vertices) &&
                    readMSHArrayFromFile(stream, bytesLeft, fast.indices) && checkMSHIndices(fast).empty()) {
                    fast.indexed = !fast.indices.empty();
                    content = std::move(fast);
                    return {};
                }
            }
        }
        stream.clear();
    }
    stream.seekg(0);
    ferun::core::Packet packet(stream);
    return readMSH(packet, content);
}

void MeshLoader::loadXML_0_9(const ptree& element, const std::string& meshName, Content& content)
{
    content.indexed = false;
    if (!content.bones) {
        content.bones = std::make_unique<Bones>();
    }
    if (!content.boundingVolumes) {
        content.boundingVolumes = std::make_unique<BoundingVolumes>();
    }
    Lists lists;
    Bones& bones = *content.bones;
    auto child = element.begin();
    // Elements after the first face are not read: the layout is fixed by then.
    for (; child != element.end() && child->first != "face"; ++child) {
        const std::string& key = child->first;
        const ptree& node = child->second;
        if (key == "vertex") {
            lists.positions.insert(lists.positions.end(),
                                   {requiredFloat(node, "x"), requiredFloat(node, "y"), requiredFloat(node, "z")});
        } else if (key == "textureCoordinate") {
            const float x = requiredFloat(node, "x");
            const float y = requiredFloat(node, "y");
            lists.coordinates.insert(lists.coordinates.end(), {x, static_cast<float>(1.0 - static_cast<double>(y))});
        } else if (key == "normal") {
            const float x = requiredFloat(node, "x");
            const float y = requiredFloat(node, "y");
            const float z = requiredFloat(node, "z");
            if (x == 0 && y == 0 && z == 0) {
                throw std::runtime_error("Normal has length 0.");
            }
            lists.normals.insert(lists.normals.end(), {x, y, z});
        } else if (key == "boneWeights") {
            loadBoneWeights(node, meshName, lists.weights, lists.boneNumbers);
        } else if (key == "bone") {
            const int number = ferun::core::toInt(attribute(node, "id"));
            if (number < 0 || static_cast<std::size_t>(number) >= maxCount) {
                throw std::runtime_error("Bone number " + std::to_string(number) + " is not below "
                                         + std::to_string(maxCount) + ".");
            }
            const ferun::core::Vector translation(optionalFloat(node, "position.<xmlattr>.x", 0),
                                                  optionalFloat(node, "position.<xmlattr>.y", 0),
                                                  optionalFloat(node, "position.<xmlattr>.z", 0), 1);
            const ferun::core::Vector rotation(optionalFloat(node, "rotation.<xmlattr>.x", 0),
                                               optionalFloat(node, "rotation.<xmlattr>.y", 0),
                                               optionalFloat(node, "rotation.<xmlattr>.z", 0),
                                               optionalFloat(node, "rotation.<xmlattr>.w", 1));
            const ferun::core::Vector scale(optionalFloat(node, "scale.<xmlattr>.x", 1),
                                            optionalFloat(node, "scale.<xmlattr>.y", 1),
                                            optionalFloat(node, "scale.<xmlattr>.z", 1), 1);
            const auto index = static_cast<std::size_t>(number);
            if (index >= bones.getNames().size()) {
                bones.getNames().resize(index + 1);
                bones.getTransformations().resize(index + 1);
            }
            bones.getTransformations()[index] = transformation(translation, rotation, scale);
            bones.getNames()[index] = attribute(node, "name");
            bones.getNameMap()[bones.getNames()[index]] = static_cast<std::uint32_t>(index);
        } else if (key == "orientedBoundingBox") {
            OrientedBoundingBox box;
            box.name = attribute(node, "name");
            TextReader position(attribute(node, "position"));
            float values[4] = {0, 0, 0, 1};
            for (int component = 0; component < 3 && position.read(values[component]); ++component) {
            }
            box.position = ferun::core::Vector(values[0], values[1], values[2], 1);
            TextReader rotation(attribute(node, "rotation"));
            float quaternion[4] = {0, 0, 0, 1};
            for (int component = 0; component < 4 && rotation.read(quaternion[component]); ++component) {
            }
            box.rotation = ferun::core::Vector(quaternion[0], quaternion[1], quaternion[2], quaternion[3]);
            box.length = requiredFloat(node, "length");
            box.width = requiredFloat(node, "width");
            box.height = requiredFloat(node, "height");
            content.boundingVolumes->addOrientedBoundingBox(box);
        }
    }

    // An influence names a bone of the table; the padding of a position with fewer than four
    // (bone 0, weight 0) names none.
    for (std::size_t influence = 0; influence < lists.boneNumbers.size(); ++influence) {
        const float number = lists.boneNumbers[influence];
        if (number != 0 || lists.weights[influence] != 0) {
            listNumber(number, bones.getNames().size(), "Bone");
        }
    }

    addStandardLayout(content.layout, !lists.positions.empty(), !lists.weights.empty(), !lists.coordinates.empty(),
                      !lists.normals.empty());
    for (; child != element.end(); ++child) {
        if (child->first == "face") {
            loadFace(child->second, meshName, lists, content.layout, content.vertices);
        }
    }
}

void MeshLoader::loadXML_1_0(const ptree& element, Content& content)
{
    if (!content.bones) {
        content.bones = std::make_unique<Bones>();
    }
    if (!content.boundingVolumes) {
        content.boundingVolumes = std::make_unique<BoundingVolumes>();
    }
    Bones& bones = *content.bones;
    // The "count" attributes only reserve room; from a file they are not trusted for that either.
    for (const auto& [key, node] : element) {
        TextReader reader(node.data());
        if (key == "bones") {
            std::string name;
            while (reader.readName(name)) {
                if (bones.getNames().size() == maxCount) {
                    throw std::runtime_error("The mesh has more than " + std::to_string(maxCount) + " bones.");
                }
                ferun::core::Matrix matrix;
                for (int value = 0; value < 16 && reader.read(matrix[value]); ++value) {
                }
                bones.getNameMap()[name] = static_cast<std::uint32_t>(bones.getNames().size());
                bones.getNames().push_back(name);
                bones.getTransformations().push_back(matrix);
            }
        } else if (key == "vertexLayout") {
            std::string name;
            std::uint32_t size = 0;
            while (reader.readName(name) && reader.read(size)) {
                if (size > maxCount || content.layout.getAttributes().size() == maxCount) {
                    throw std::runtime_error("The vertex layout has more than " + std::to_string(maxCount)
                                             + " attributes or an attribute of more than " + std::to_string(maxCount)
                                             + " floats.");
                }
                content.layout.addAttribute(name, size);
            }
        } else if (key == "vertices") {
            float value = 0;
            while (reader.read(value)) {
                content.vertices.push_back(value);
            }
            checkVertexData(content.vertices);
        } else if (key == "indices") {
            std::uint32_t value = 0;
            while (reader.read(value)) {
                content.indices.push_back(value);
            }
            if (content.indices.size() > ferun::core::limits::maxMeshFileSize / sizeof(std::uint32_t)) {
                throw std::runtime_error("The mesh has more indices than a mesh file may hold.");
            }
        }
    }
    content.indexed = !content.indices.empty();
    checkIndices(content);
}

void MeshLoader::loadCOLLADA(const ptree& document, Content& content, std::vector<std::string>& warnings)
{
    if (!content.bones) {
        content.bones = std::make_unique<Bones>();
    }
    if (!content.boundingVolumes) {
        content.boundingVolumes = std::make_unique<BoundingVolumes>();
    }
    const auto readFloats = [](const std::string& text, std::vector<float>& list, std::size_t group) {
        TextReader reader(text);
        float values[16];
        for (;;) {
            std::size_t count = 0;
            while (count < group && reader.read(values[count])) {
                ++count;
            }
            // Only a whole group counts.
            if (count < group) {
                break;
            }
            list.insert(list.end(), values, values + group);
        }
    };

    const ptree& geometry = document.get_child("COLLADA.library_geometries.geometry.mesh");
    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<float> coordinates;
    for (const auto& [key, node] : geometry) {
        if (key != "source") {
            continue;
        }
        const std::string& id = attribute(node, "id");
        if (id.find("-POSITION") != std::string::npos) {
            readFloats(node.get_child("float_array").data(), positions, 3);
        } else if (id.find("-Normal0") != std::string::npos) {
            readFloats(node.get_child("float_array").data(), normals, 3);
        } else if (id.find("-UV0") != std::string::npos) {
            readFloats(node.get_child("float_array").data(), coordinates, 2);
        }
    }

    const ptree& skin = document.get_child("COLLADA.library_controllers.controller.skin");
    Bones& bones = *content.bones;
    std::size_t jointCount = 0;
    bool jointsRead = false;
    std::vector<float> weightValues;
    // Four bone numbers and four weights per skin vertex.
    std::vector<float> skinBones;
    std::vector<float> skinWeights;
    std::size_t skinVertexCount = 0;
    for (const auto& [key, node] : skin) {
        if (key == "source") {
            const std::string& id = attribute(node, "id");
            if (id.find("-Joints") != std::string::npos) {
                jointCount = ferun::core::toUnsignedInt(node.get_child("Name_array.<xmlattr>.count").data());
                if (jointCount > maxCount) {
                    throw std::runtime_error("The skin has " + std::to_string(jointCount) + " joints; at most "
                                             + std::to_string(maxCount) + " are read.");
                }
                jointsRead = true;
                bones.getNames().resize(jointCount);
                bones.getTransformations().resize(jointCount);
                TextReader reader(node.get_child("Name_array").data());
                std::string name;
                for (std::uint32_t joint = 0; reader.readName(name); ++joint) {
                    if (joint >= jointCount) {
                        throw std::runtime_error("The skin names more joints than its count of "
                                                 + std::to_string(jointCount) + ".");
                    }
                    bones.getNames()[joint] = name;
                    bones.getNameMap()[name] = joint;
                }
            } else if (id.find("-Matrices") != std::string::npos) {
                std::vector<float> matrices;
                readFloats(node.get_child("float_array").data(), matrices, 16);
                if (!jointsRead || matrices.size() / 16 > jointCount) {
                    throw std::runtime_error("The skin has " + std::to_string(matrices.size() / 16)
                                             + " joint matrices for " + std::to_string(jointCount)
                                             + " joints named before them.");
                }
                for (std::size_t joint = 0; joint < matrices.size() / 16; ++joint) {
                    for (int value = 0; value < 16; ++value) {
                        bones.getTransformations()[joint][value] = matrices[16 * joint + std::size_t(value)];
                    }
                }
            } else if (id.find("-Weights") != std::string::npos) {
                readFloats(node.get_child("float_array").data(), weightValues, 1);
            }
        } else if (key == "vertex_weights") {
            std::vector<std::uint32_t> counts;
            TextReader countReader(node.get_child("vcount").data());
            std::uint32_t count = 0;
            while (countReader.read(count)) {
                counts.push_back(count);
            }
            skinVertexCount = counts.size();
            skinBones.assign(4 * skinVertexCount, 0.0f);
            skinWeights.assign(4 * skinVertexCount, 0.0f);
            TextReader reader(node.get_child("v").data());
            std::vector<std::pair<float, std::uint32_t>> influences;
            bool ended = false;
            for (std::size_t vertex = 0; vertex < skinVertexCount && !ended; ++vertex) {
                influences.clear();
                for (std::uint32_t influence = 0; influence < counts[vertex]; ++influence) {
                    std::uint32_t joint = 0;
                    std::uint32_t weight = 0;
                    if (!reader.read(joint) || !reader.read(weight)) {
                        ended = true;
                        break;
                    }
                    if (joint >= jointCount) {
                        throw std::runtime_error("Skin vertex " + std::to_string(vertex) + " names joint "
                                                 + std::to_string(joint) + " of " + std::to_string(jointCount) + ".");
                    }
                    if (weight >= weightValues.size()) {
                        throw std::runtime_error("Skin vertex " + std::to_string(vertex) + " names weight "
                                                 + std::to_string(weight) + " of " + std::to_string(weightValues.size())
                                                 + ".");
                    }
                    influences.emplace_back(weightValues[weight], joint);
                }
                if (influences.size() > 4) {
                    // A vertex drives at most four bones: the heaviest stay, scaled so that the
                    // vertex keeps its whole weight and does not shrink towards the origin.
                    const float total = std::accumulate(influences.begin(), influences.end(), 0.0f,
                                                        [](float sum, const auto& entry) { return sum + entry.first; });
                    std::stable_sort(influences.begin(), influences.end(),
                                     [](const auto& a, const auto& b) { return a.first > b.first; });
                    influences.resize(4);
                    const float kept = influences[0].first + influences[1].first + influences[2].first
                        + influences[3].first;
                    if (kept != 0) {
                        for (auto& entry : influences) {
                            entry.first *= total / kept;
                        }
                    }
                    warnings.push_back("Skin vertex " + std::to_string(vertex) + " has " + std::to_string(counts[vertex])
                                       + " influences; its four heaviest are kept.");
                }
                for (std::size_t influence = 0; influence < influences.size(); ++influence) {
                    skinWeights[4 * vertex + influence] = influences[influence].first;
                    skinBones[4 * vertex + influence] = static_cast<float>(influences[influence].second);
                }
            }
        }
    }

    addStandardLayout(content.layout, !positions.empty(), skinVertexCount != 0, !coordinates.empty(),
                      !normals.empty());
    const VertexLayout& layout = content.layout;
    const std::uint32_t stride = layout.getSize();
    for (const auto& [key, node] : geometry) {
        if (key != "triangles" || ferun::core::toInt(attribute(node, "count")) == 0) {
            continue;
        }
        TextReader reader(node.get_child("p").data());
        std::uint32_t corner[3];
        while (reader.read(corner[0]) && reader.read(corner[1]) && reader.read(corner[2])) {
            const std::uint32_t position = corner[0];
            const std::uint32_t normal = corner[1];
            const std::uint32_t coordinate = corner[2];
            if (skinVertexCount != 0 && position >= skinVertexCount) {
                throw std::runtime_error("Position " + std::to_string(position) + " has no skin vertex of the "
                                         + std::to_string(skinVertexCount) + " there are.");
            }
            if (!normals.empty() && normal >= normals.size() / 3) {
                throw std::runtime_error("Normal " + std::to_string(normal) + " is not one of the "
                                         + std::to_string(normals.size() / 3) + " there are.");
            }
            if (!coordinates.empty() && coordinate >= coordinates.size() / 2) {
                throw std::runtime_error("Texture coordinate " + std::to_string(coordinate) + " is not one of the "
                                         + std::to_string(coordinates.size() / 2) + " there are.");
            }
            const std::size_t first = content.vertices.size();
            content.vertices.resize(first + stride, 0.0f);
            float* vertex = content.vertices.data() + first;
            if (!positions.empty()) {
                if (position >= positions.size() / 3) {
                    throw std::runtime_error("Position " + std::to_string(position) + " is not one of the "
                                             + std::to_string(positions.size() / 3) + " there are.");
                }
                std::copy_n(positions.data() + 3 * std::size_t(position), 3, vertex + layout.getOffset(VertexLayout::position));
            }
            if (skinVertexCount != 0) {
                std::copy_n(skinWeights.data() + 4 * std::size_t(position), 4,
                            vertex + layout.getOffset(VertexLayout::boneWeights));
                std::copy_n(skinBones.data() + 4 * std::size_t(position), 4,
                            vertex + layout.getOffset(VertexLayout::boneIndices));
            }
            if (!coordinates.empty()) {
                std::copy_n(coordinates.data() + 2 * std::size_t(coordinate), 2,
                            vertex + layout.getOffset(VertexLayout::textureCoordinate));
            }
            if (!normals.empty()) {
                std::copy_n(normals.data() + 3 * std::size_t(normal), 3, vertex + layout.getOffset(VertexLayout::normal));
            }
            checkVertexData(content.vertices);
        }
    }
    content.indexed = false;
    content.indices.clear();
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
    const ferun::core::AtomicFileWriter::Result result = ferun::core::AtomicFileWriter::write(
        target, std::string_view(packet.getData().data(), packet.getSize()));
    if (!result) {
        const std::string reason =
            result.step == ferun::core::AtomicFileWriter::Step::Replace
                ? ": " + std::make_error_code(static_cast<std::errc>(result.error)).message()
                : std::string();
        FERUN_LOG_WARNING(quoted(target) + ": Could not write the mesh file" + reason + "." + keptSource(source, target));
        return;
    }
    // The source goes only once its mesh is safe in the new file.
    if (source.extension().string() != ".msh") {
        std::filesystem::remove(source);
        mesh.setExtension(".msh");
    }
}

} // namespace ferun::video
