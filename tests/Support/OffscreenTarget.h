#pragma once

// Header-only, like the video harness: only the video tests include it.
#include "Ferun/Video/Framebuffer.h"
#include "Ferun/Video/FramebufferManager.h"
#include "Ferun/Video/PipelineManager.h"
#include "Ferun/Video/RenderPassManager.h"
#include "Ferun/Video/ShaderManager.h"
#include "Ferun/Video/TextureManager.h"
#include "Ferun/Video/Video.h"

#include "Support/TempDirectory.h"

#include <filesystem>
#include <string>

namespace ferun::test {

// An 8 by 4 RGBA target "Target" behind the pass and framebuffer "Offscreen", and one pipeline
// "<pipelineName>" of the given XML that draws into it, read from files as the game reads its
// data, with the test shaders; everything loaded and built.
class OffscreenTarget {
public:
    OffscreenTarget(video::Video& video, const std::string& pipelineName, const std::string& pipelineXML)
    {
        writeFile(data / "Textures/Target.xml", "<texture format=\"RGBA_8\" size=\"8 4\"/>");
        writeFile(data / "RenderPasses/Offscreen.xml",
                  "<renderPass><attachments><attachment format=\"RGBA_8\"/></attachments></renderPass>");
        writeFile(data / "Framebuffers/Offscreen.xml", "<framebuffer renderPass=\"Offscreen\"><attachments>"
                                                       "<attachment texture=\"Target\"/></attachments></framebuffer>");
        writeFile(data / ("Pipelines/" + pipelineName + ".xml"), pipelineXML);
        video.getShaderManager().addDirectory(FERUN_VIDEO_TEST_SHADERS);
        video.getTextureManager().addDirectory(data / "Textures");
        video.getRenderPassManager().addDirectory(data / "RenderPasses");
        video.getFramebufferManager().addDirectory(data / "Framebuffers");
        video.getPipelineManager().addDirectory(data / "Pipelines");
        video.getShaderManager().loadUnloaded(1);
        video.getTextureManager().loadUnloaded(1);
        video.getRenderPassManager().loadUnloaded(1);
        video.getFramebufferManager().loadUnloaded(1);
        video.getPipelineManager().loadUnloaded(1);
        video.getShaderManager().buildAll(1);
        video.getRenderPassManager().buildAll(1);
        video.getPipelineManager().buildAll(1);
        framebuffer = &video.getFramebufferManager().get("Offscreen", false);
        framebuffer->build();
    }

    video::Framebuffer& getFramebuffer() const { return *framebuffer; }
    const std::filesystem::path& getData() const { return data.getPath(); }

private:
    TempDirectory data;
    video::Framebuffer* framebuffer = nullptr;
};

} // namespace ferun::test
