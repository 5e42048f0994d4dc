#pragma once

namespace ferun::scene {

class Camera;
class Light;
class ShadowMap;

// Where a drawn node finds the camera, light and shadow map it is drawn with. The scene is
// one; other roots (a portrait, an overlay) are others with cameras of their own. Each answer
// may be null.
class View {
public:
    virtual ~View() = default;
    virtual Camera* getCamera() const = 0;
    virtual Light* getLight() const = 0;
    virtual ShadowMap* getShadowMap() const = 0;
};

} // namespace ferun::scene
