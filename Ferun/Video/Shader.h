#pragma once

#include "Ferun/Core/Resource.h"

#include <cstdint>
#include <vector>

typedef struct VkShaderModule_T* VkShaderModule;

namespace ferun::video {

class Video;

// One compiled shader stage: the SPIR-V words of a ".spv" file and the module made from them.
// Named by its path under the shader folder, stage first ("Vertex/GUI"). The data stays after
// the build, so a released shader builds again without reading its file.
class Shader : public ferun::core::Resource {
public:
    Shader(Video& video, const std::string& name, const std::filesystem::path& path);
    ~Shader() override;

    // Reads the whole file. SPIR-V is made of 32-bit words: a file whose size is no multiple
    // of 4 is cut short or not SPIR-V, and fails here instead of in the driver.
    void load() override;
    void unload() override;
    void build() override;
    void release() override;

    const std::vector<std::uint8_t>& getShaderData() const { return shaderData; }
    void setShaderData(std::vector<std::uint8_t> data) { shaderData = std::move(data); }
    VkShaderModule getShaderModule() const { return shaderModule; }
    Video& getVideo() const { return video; }

private:
    std::vector<std::uint8_t> shaderData;
    VkShaderModule shaderModule = nullptr;
    Video& video;
};

} // namespace ferun::video
