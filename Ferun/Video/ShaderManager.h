#pragma once

#include "Ferun/Video/ResourceManager.h"
#include "Ferun/Video/Shader.h"

namespace ferun::video {

// The shaders of "Video/Shaders": ".spv" files only.
class ShaderManager : public ResourceManager<Shader> {
public:
    explicit ShaderManager(Video& video) : ResourceManager<Shader>(video, {".spv"}) {}
};

} // namespace ferun::video
