#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ferun::video {

// The floats of one vertex as an ordered list of named attributes. An attribute's offset is the
// sum of the sizes before it; of two attributes with one name the first counts.
class VertexLayout {
public:
    // The attribute names every mesh reader and builder uses, with their sizes in floats.
    static constexpr const char* position = "vertexPosition";                   // 3
    static constexpr const char* boneWeights = "vertexBoneWeights";             // 4
    static constexpr const char* boneIndices = "vertexBoneIndices";             // 4
    static constexpr const char* textureCoordinate = "vertexTextureCoordinate"; // 2
    static constexpr const char* normal = "vertexNormal";                       // 3
    static constexpr const char* tangent = "vertexTangent";                     // 4: x, y, z, handedness
    static constexpr const char* color = "vertexColor";

    using Attribute = std::pair<std::string, std::uint32_t>;

    void addAttribute(const std::string& name, std::uint32_t attributeSize);
    // The layout's size when there is no such attribute: an offset below getSize() is present.
    std::uint32_t getOffset(const std::string& name) const;
    bool hasAttribute(const std::string& name) const;
    // 0 when there is no such attribute.
    std::uint32_t getAttributeSize(const std::string& name) const;
    // Floats per vertex.
    std::uint32_t getSize() const { return size; }
    const std::vector<Attribute>& getAttributes() const { return attributes; }
    void clear();

    bool operator==(const VertexLayout& other) const = default;

private:
    std::vector<Attribute> attributes;
    std::uint32_t size = 0;
};

} // namespace ferun::video
