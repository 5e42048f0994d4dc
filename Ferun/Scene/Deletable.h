#pragma once

namespace ferun::scene {

// A scene node that may have to outlive its owner's interest in it: the scene's deletion list
// asks it every update and deletes it once it answers true (a finished effect whose particles
// still fade out answers false until the last one has died). Not the video deletion queue.
class Deletable {
public:
    virtual ~Deletable() = default;
    virtual bool isDeletable() const = 0;
};

} // namespace ferun::scene
