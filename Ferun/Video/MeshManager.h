#pragma once

#include "Ferun/Video/Mesh.h"
#include "Ferun/Video/ResourceManager.h"

namespace ferun::video {

// The meshes of "Video/Meshes": MSH files.
class MeshManager : public ResourceManager<Mesh> {
public:
    explicit MeshManager(Video& video) : ResourceManager<Mesh>(video, {".msh"}) {}
};

} // namespace ferun::video
