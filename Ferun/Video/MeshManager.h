#pragma once

#include "Ferun/Video/Mesh.h"
#include "Ferun/Video/ResourceManager.h"

namespace ferun::video {

// The meshes of "Video/Meshes": MSH files, and XML meshes, which their first load converts to
// MSH. COLLADA files are read only for meshes given a ".dae" path in code.
class MeshManager : public ResourceManager<Mesh> {
public:
    explicit MeshManager(Video& video) : ResourceManager<Mesh>(video, {".msh", ".xml"}) {}
};

} // namespace ferun::video
