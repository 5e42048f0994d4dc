#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

namespace ferun::video {
class Mesh;
class Video;
} // namespace ferun::video

namespace brennix::scene {

// A mesh the scene writes from code every frame, registered in the mesh manager (an empty name
// gets a generated one): one buffer per frame in flight, never dropped by the budget. Its owner
// takes it out of the manager when it goes and hands it to the deferred deletion, since frames
// in flight may still draw it.
class StreamingMesh {
public:
    using Attributes = std::initializer_list<std::pair<const char*, std::uint32_t>>;

    static ferun::video::Mesh* add(ferun::video::Video& video, const std::string& name, Attributes attributes);
    // Only while the manager still holds this very mesh under its name.
    static void remove(ferun::video::Video& video, const ferun::video::Mesh* mesh);
};

} // namespace brennix::scene
