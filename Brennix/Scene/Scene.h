#pragma once

namespace brennix {
class Application;
}

namespace brennix::scene {

// The game's 3-D scene.
class Scene {
public:
    explicit Scene(Application* application);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    virtual ~Scene();

private:
    Application* application;
};

} // namespace brennix::scene
