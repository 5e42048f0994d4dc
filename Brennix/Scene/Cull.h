#pragma once

#include "Ferun/Core/Vector.h"
#include "Ferun/Scene/Component.h"
#include "Ferun/Scene/Frustum.h"

#include <array>
#include <cstdint>
#include <vector>

namespace brennix::scene {

class Scene;

// Decides once a frame which scene tiles are drawn: a tile is shown while its centre lies in
// the camera's view volume or within a tile's width of it, and a shown tile's layers follow
// what the controlled player knows of it (1: it or a neighbour explored, 2: explored, 3: seen
// now). Only the tiles inside the view volume's box are tested. It also keeps the four points
// where the screen's corners look onto the map plane.
class Cull : public ferun::scene::Component {
public:
    static constexpr float margin = 256;

    explicit Cull(Scene& scene);
    ~Cull() override;

    // The culling pass ("Serial" update queue, after the camera manager).
    void update(double frameTime) override;

    const std::array<ferun::core::Vector, 4>& getGroundOutline() const { return groundOutline; }
    bool isInView(std::uint32_t tileIndex) const { return tileIndex < inView.size() && inView[tileIndex]; }

private:
    ferun::scene::Frustum frustum;
    std::array<ferun::core::Vector, 4> groundOutline;
    Scene& gameScene;
    std::vector<bool> inView;
};

} // namespace brennix::scene
