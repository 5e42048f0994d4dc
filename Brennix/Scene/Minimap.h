#pragma once

#include "Ferun/Core/Vector.h"
#include "Ferun/Scene/Component.h"

#include <memory>

namespace ferun::scene {
class Camera;
}

namespace brennix::scene {

class Scene;

// The whole map seen from straight above, for the minimap panel: an orthographic camera over
// the map's extent, through which a point of the panel becomes the map point the main camera
// moves to, and the size the panel shows the picture at. The picture itself is not drawn yet.
class Minimap : public ferun::scene::Component {
public:
    explicit Minimap(Scene& scene);
    ~Minimap() override;

    // The size the panel's image shows the minimap at: width in x, height in y.
    void setSize(const ferun::core::Vector& value);
    const ferun::core::Vector& getSize() const { return size; }
    // Moves the main camera to the map point under (u, v) of the panel, each 0 to 1 across it
    // (beyond that when the cursor has left the panel: the camera manager keeps to the map).
    void pick(const ferun::core::Vector& position);
    // The map point under (u, v), from the map's current extent.
    ferun::core::Vector getMapPoint(const ferun::core::Vector& position);

    ferun::scene::Camera& getMinimapCamera() const { return *camera; }

private:
    // The frustum spans the map of the world's current size.
    void updateFrustum();

    std::unique_ptr<ferun::scene::Camera> camera;
    Scene& gameScene;
    ferun::core::Vector size{256, 256, 0, 0};
};

} // namespace brennix::scene
