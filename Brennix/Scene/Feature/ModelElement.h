#pragma once

#include "Ferun/Core/Matrix.h"
#include "Ferun/Core/Serializable.h"
#include "Ferun/Core/Vector.h"

#include <string>

namespace brennix::scene::feature {

// A "model" element of a feature blueprint: a mesh name and its placement by position, rotation
// (a quaternion x y z w; numbers the text leaves out keep 0, 0, 0, 1) and scale. Each attribute
// is required: a missing one fails with the property tree's "No such node".
struct ModelElement {
    std::string mesh;
    ferun::core::Vector position{0, 0, 0, 1};
    ferun::core::Vector rotation{0, 0, 0, 1};
    ferun::core::Vector scale{1, 1, 1, 1};

    // withMesh unset: the element may do without "mesh".
    static ModelElement read(const ferun::core::Serializable::Node& node, bool withMesh);

    // Scaled, turned, then moved to the position.
    ferun::core::Matrix getTransformation() const;
};

} // namespace brennix::scene::feature
