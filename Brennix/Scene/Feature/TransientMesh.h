#pragma once

#include "Ferun/Video/Mesh.h"

#include <functional>
#include <string>

namespace brennix::scene::feature {

// A mesh whose vertices live on the CPU only while it is built: the writer fills the list, the
// build uploads it and the list is freed again. For a generated mesh whose owner keeps what
// it needs to write the vertices anew, far smaller than the vertices themselves: a large map's
// forests would otherwise hold every plant's vertices twice, once here and once on the GPU,
// and the tiles never looked at would hold theirs in the CPU list for the whole game. Since
// the writer can always write it again, the video memory's budget may release it too.
class TransientMesh : public ferun::video::Mesh {
public:
    // Writes the mesh's whole vertex list, which it finds empty.
    using Writer = std::function<void(ferun::video::Mesh&)>;

    TransientMesh(ferun::video::Video& video, const std::string& name);

    using ferun::video::Mesh::build;
    // Written, uploaded, freed: the GPU buffers hold what the writer wrote, the list nothing.
    void build(ferun::video::CommandBuffer& commandBuffer) override;

    // The writer writes it again: the budget may release it like any built, evictable
    // resource, whatever its usage and although its list is empty.
    bool isEvictionCandidate() const override { return ferun::video::Resource::isEvictionCandidate(); }

    // Without a writer (its owner gone) the next build uploads nothing.
    void setWriter(Writer value) { writer = std::move(value); }

private:
    Writer writer;
};

} // namespace brennix::scene::feature
