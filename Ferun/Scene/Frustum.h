#pragma once

#include "Ferun/Core/Box.h"
#include "Ferun/Core/Vector.h"

#include <vector>

namespace ferun::scene {

class Camera;

// The view volume of a camera for visibility culling: its eight corners (near plane 0 to 3,
// far plane 4 to 7, each top-left, top-right, bottom-right, bottom-left on the display), the
// centres and normals of its faces (left, right, bottom, top, near, far) and the box around it.
class Frustum {
public:
    Frustum();

    void update(const Camera& camera);

    const ferun::core::Box& getBounds() const { return bounds; }
    const std::vector<ferun::core::Vector>& getCenters() const { return centers; }
    const std::vector<ferun::core::Vector>& getCorners() const { return corners; }
    const std::vector<ferun::core::Vector>& getNormals() const { return normals; }

private:
    ferun::core::Box bounds;
    std::vector<ferun::core::Vector> centers;
    std::vector<ferun::core::Vector> corners;
    std::vector<ferun::core::Vector> normals;
};

} // namespace ferun::scene
