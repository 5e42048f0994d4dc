#pragma once

// Header-only, like the video harness: only the scene tests include it.
#include "Ferun/Video/AnimationManager.h"
#include "Ferun/Video/FramebufferManager.h"
#include "Ferun/Video/MaterialManager.h"
#include "Ferun/Video/MeshManager.h"
#include "Ferun/Video/PipelineManager.h"
#include "Ferun/Video/RenderPassManager.h"
#include "Ferun/Video/ShaderManager.h"
#include "Ferun/Video/TextureManager.h"
#include "Ferun/Video/Video.h"

#include "Support/TempDirectory.h"

#include <filesystem>
#include <string>

namespace ferun::test {

// The game's scene data, with a small picture and shadow map of the test's own in front of it
// (the first file of a name wins).
class SceneTargets {
public:
    // The picture's side in pixels.
    static constexpr int side = 32;

    explicit SceneTargets(ferun::video::Video& video)
    {
        const std::string sides = std::to_string(side) + " " + std::to_string(side);
        const std::filesystem::path gameData = std::filesystem::path(FERUN_DATA_DIRECTORY) / "Video";
        writeFile(data / "Textures/Picture.xml", "<texture format=\"RGBA_8\" size=\"" + sides + "\"/>");
        writeFile(data / "Textures/PictureDepth.xml", "<texture format=\"DEPTH_32F\" size=\"" + sides + "\"/>");
        writeFile(data / "Textures/ShadowMapColor.xml",
                  "<texture format=\"R_32F\" size=\"64 64\" wrapping=\"ClampToEdge\" filtering=\"Nearest\"/>");
        writeFile(data / "Textures/ShadowMapDepth.xml", "<texture format=\"DEPTH_32F\" size=\"64 64\"/>");
        writeFile(data / "Framebuffers/Picture.xml", "<framebuffer renderPass=\"Default\"><attachments>"
                                                     "<attachment texture=\"Picture\"/><attachment texture=\"PictureDepth\"/>"
                                                     "</attachments></framebuffer>");
        video.getShaderManager().addDirectory(gameData / "Shaders");
        video.getTextureManager().addDirectory(data / "Textures");
        video.getTextureManager().addDirectory(gameData / "Textures");
        video.getRenderPassManager().addDirectory(gameData / "RenderPasses");
        video.getFramebufferManager().addDirectory(data / "Framebuffers");
        video.getFramebufferManager().addDirectory(gameData / "Framebuffers");
        video.getPipelineManager().addDirectory(gameData / "Pipelines");
        video.getMaterialManager().addDirectory(gameData / "Materials");
        video.getMeshManager().addDirectory(gameData / "Meshes");
        video.getAnimationManager().addDirectory(gameData / "Animations");
        video.getShaderManager().loadUnloaded(1);
        video.getTextureManager().loadUnloaded(1);
        video.getRenderPassManager().loadUnloaded(1);
        video.getFramebufferManager().loadUnloaded(1);
        video.getPipelineManager().loadUnloaded(1);
        video.getMaterialManager().loadUnloaded(1);
        video.getMeshManager().loadUnloaded(1);
        video.getAnimationManager().loadUnloaded(1);
        video.getShaderManager().buildAll(1);
        video.getRenderPassManager().buildAll(1);
        video.getPipelineManager().buildAll(1);
    }

private:
    TempDirectory data;
};

} // namespace ferun::test
