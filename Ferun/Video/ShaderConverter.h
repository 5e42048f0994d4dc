#pragma once

#include "Ferun/Video/Converter.h"

namespace ferun::video {

// Compiles GLSL sources (".vert", ".frag") to the SPIR-V files the shaders load (".spv"),
// keeping the folders: "Vertex/GUI.vert" becomes "Vertex/GUI.spv". The compiler is
// "glslangValidator", found on PATH.
class ShaderConverter : public Converter {
public:
    ShaderConverter();

    void convertFile(const std::filesystem::path& sourceFile, std::filesystem::path targetFile) override;
};

} // namespace ferun::video
