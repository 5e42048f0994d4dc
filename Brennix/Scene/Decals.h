#pragma once

#include "Ferun/Core/Entity.h"
#include "Ferun/Scene/SimpleModel.h"

namespace brennix::scene {

class Scene;

// The ground decals of one land tile: flat pieces of the features' decal meshes laid onto the
// terrain, all in one mesh. Its entity id is the world tile's; it hangs in layer 1 of the
// tile's scene tile.
class Decals : public ferun::scene::SimpleModel, public ferun::core::Entity {
public:
    explicit Decals(Scene& scene);
};

} // namespace brennix::scene
