#pragma once

#include "Ferun/Core/Matrix.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace ferun::video {

// A skinned mesh's bones: a bone's number is its position in the vectors, which
// "vertexBoneIndices" and the animations refer to.
class Bones {
public:
    std::unordered_map<std::string, std::uint32_t>& getNameMap() { return nameMap; }
    const std::unordered_map<std::string, std::uint32_t>& getNameMap() const { return nameMap; }
    std::vector<std::string>& getNames() { return names; }
    const std::vector<std::string>& getNames() const { return names; }
    std::vector<ferun::core::Matrix>& getTransformations() { return transformations; }
    const std::vector<ferun::core::Matrix>& getTransformations() const { return transformations; }

private:
    std::unordered_map<std::string, std::uint32_t> nameMap;
    std::vector<std::string> names;
    std::vector<ferun::core::Matrix> transformations;
};

} // namespace ferun::video
