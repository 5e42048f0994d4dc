#pragma once

#include "Ferun/Video/ResourceManager.h"
#include "Ferun/Video/Shader.h"
#include "Ferun/Video/ShaderConverter.h"

namespace ferun::video {

// The shaders of "Video/Shaders": ".spv" files only, which its converter compiles at
// start-up from the GLSL sources where the development tree has them.
class ShaderManager : public ResourceManager<Shader> {
public:
    explicit ShaderManager(Video& video) : ResourceManager<Shader>(video, {".spv"}) {}

    ShaderConverter& getConverter() { return converter; }

private:
    ShaderConverter converter;
};

} // namespace ferun::video
