#pragma once

namespace brennix {
class Application;
}

namespace brennix::world {

// The world: owns the type registries, managers, factories and entities of one game.
class World {
public:
    explicit World(Application* application);
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    virtual ~World();

    Application* getApplication() const { return application; }

private:
    Application* application;
};

} // namespace brennix::world
