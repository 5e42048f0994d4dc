#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace ferun::video {
class Mesh;
class Video;
} // namespace ferun::video

namespace brennix::scene::feature {

// A mesh a feature builds from code, registered in the mesh manager under a generated name:
// the ground layout (position 3, texture coordinate 2, normal 3, tangent 4) and the attributes
// added to it, indexed or a plain triangle list. The owner takes it out of the manager when it
// goes and hands it to the deferred deletion, since frames in flight may still draw it.
// Given a writer, the mesh keeps no vertices of its own: each build has the writer write them,
// uploads them and frees them again (`TransientMesh`), and the video memory's budget may
// release its buffers, since the writer writes them again at the next draw.
class GeneratedMesh {
public:
    using Attributes = std::vector<std::pair<std::string, std::uint32_t>>;
    using Writer = std::function<void(ferun::video::Mesh&)>;

    GeneratedMesh(ferun::video::Video& video, bool indexed, const Attributes& extra = {}, Writer writer = {});
    GeneratedMesh(const GeneratedMesh&) = delete;
    GeneratedMesh& operator=(const GeneratedMesh&) = delete;
    ~GeneratedMesh();

    // Empties the vertex list and the index list.
    void clear();
    // The CPU data (or what the writer writes) changed: the next draw uploads it again.
    void invalidate();

    ferun::video::Mesh& get() const { return *mesh; }

private:
    ferun::video::Mesh* mesh;
    std::string name;
    bool transient;
    ferun::video::Video& video;
};

} // namespace brennix::scene::feature
