#include "Brennix/World/Type/Map/TerrainObjects.h"

#include "Brennix/World/Model/XMLValue.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Random.h"

#include <boost/property_tree/ptree.hpp>

#include <cmath>
#include <limits>
#include <string>

namespace brennix::world {

TerrainObjects::~TerrainObjects() = default;

void TerrainObjects::deserializeNode(const Node& node)
{
    const std::string& key = node.first;
    if (key == "clusterSizeMax") {
        clusterSizeMax = readValue<std::int32_t>(node.second);
    } else if (key == "clusterSizeMin") {
        clusterSizeMin = readValue<std::int32_t>(node.second);
    } else if (key == "densityModifier") {
        densityModifier = readValue<double>(node.second);
    } else if (key == "material") {
        material = node.second.data();
    } else if (key == "meshes") {
        readMeshes(node);
    } else if (key == "scaleMax") {
        scaleMax = readValue<double>(node.second);
    } else if (key == "scaleMin") {
        scaleMin = readValue<double>(node.second);
    } else {
        ferun::core::Serializable::deserializeNode(node);
    }
}

void TerrainObjects::deserialize(const Node& node)
{
    ferun::core::Serializable::deserialize(node);
    if (clusterSizeMin < 0 || clusterSizeMax < clusterSizeMin || clusterSizeMax > ferun::core::limits::maxClusterSize) {
        FERUN_THROW("Invalid cluster sizes " + std::to_string(clusterSizeMin) + " to " + std::to_string(clusterSizeMax) +
                    " of \"" + node.first + "\" (0 to " + std::to_string(ferun::core::limits::maxClusterSize) + ").");
    }
}

void TerrainObjects::readMeshes(const Node& node)
{
    constexpr double largest = std::numeric_limits<std::int32_t>::max();
    for (const Node& child : node.second) {
        if (child.first != "mesh") {
            continue;
        }
        const auto weightNode = child.second.get_child_optional("<xmlattr>.weight");
        const double weight = weightNode ? readValue<double>(*weightNode) : 1.0;
        const std::string name = child.second.get<std::string>("<xmlattr>.name");
        // In hundredths, truncated toward zero: 0.5 is 50, 0.004 is 0 (listed, never drawn).
        const double hundredths = std::trunc(weight * 100.0);
        if (!(weight >= 0.0) || hundredths > largest) {
            FERUN_THROW("Invalid weight \"" + weightNode->data() + "\" of mesh \"" + name + "\".");
        }
        const auto scaled = static_cast<std::int32_t>(hundredths);
        if (scaled > std::numeric_limits<std::int32_t>::max() - totalWeight) {
            FERUN_THROW("The mesh weights add up to more than 21474836.47 at mesh \"" + name + "\".");
        }
        meshes.push_back(name);
        meshWeights.push_back(scaled);
        totalWeight += scaled;
    }
}

const std::string& TerrainObjects::getRandomMesh() const { return getRandomMesh(ferun::core::Random::getEngine()); }

const std::string& TerrainObjects::getRandomMesh(ferun::core::MersenneTwister& random) const
{
    {
        const bool id = totalWeight > 0;
        FERUN_ASSERT(id);
    }
    const std::int32_t drawn = ferun::core::Random::getInt(random, 0, totalWeight - 1);
    std::int64_t sum = 0;
    for (std::size_t index = 0; index < meshWeights.size(); ++index) {
        sum += meshWeights[index];
        if (sum > drawn) {
            return meshes[index];
        }
    }
    const bool id = false;
    FERUN_ASSERT(id);
    return meshes.front();
}

void TerrainObjects::mergeInto(TerrainObjects& target) const
{
    if (!meshes.empty()) {
        if (&target != this) {
            target.meshes = meshes;
            target.meshWeights = meshWeights;
        }
        target.totalWeight = totalWeight;
    }
    if (!material.empty() && &target != this) {
        target.material = material;
    }
    target.clusterSizeMin = clusterSizeMin;
    target.clusterSizeMax = clusterSizeMax;
    target.scaleMax = scaleMax;
    target.scaleMin = scaleMin;
}

void Vegetation::deserializeNode(const Node& node)
{
    if (node.first == "bushes") {
        bushes.deserialize(node);
    } else if (node.first == "trees") {
        trees.deserialize(node);
    }
}

void Vegetation::mergeInto(Vegetation& target) const
{
    bushes.mergeInto(target.bushes);
    trees.mergeInto(target.trees);
}

} // namespace brennix::world
