#include "Ferun/Video/Shader.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/Video.h"
#include "Ferun/Video/VulkanError.h"

#include <vulkan/vulkan_core.h>

#include <fstream>

namespace ferun::video {

Shader::Shader(Video& video, const std::string& name, const std::filesystem::path& path)
    : ferun::core::Resource(name, path), video(video)
{
}

Shader::~Shader()
{
    if (shaderModule != VK_NULL_HANDLE) {
        vkDestroyShaderModule(video.getRenderer().getDevice(), shaderModule, nullptr);
    }
}

void Shader::load()
{
    unload();
    try {
        std::ifstream file;
        file.exceptions(std::ifstream::failbit | std::ifstream::badbit);
        file.open(getPath(), std::ios::binary | std::ios::ate);
        const std::streamoff size = file.tellg();
        if (size % 4 != 0) {
            FERUN_THROW("Failed to load \"" + getPath().string() + "\": " + std::to_string(size) +
                        " bytes are no whole number of 32-bit words.");
        }
        shaderData.resize(static_cast<std::size_t>(size));
        file.seekg(0);
        if (size > 0) {
            file.read(reinterpret_cast<char*>(shaderData.data()), size);
        }
    } catch (const ferun::core::Exception&) {
        unload();
        throw;
    } catch (const std::exception& exception) {
        unload();
        FERUN_THROW("Failed to load \"" + getPath().string() + "\": " + exception.what());
    }
    ferun::core::Resource::load();
}

void Shader::unload()
{
    std::vector<std::uint8_t>().swap(shaderData);
    loaded = false;
}

void Shader::build()
{
    release();
    FERUN_ASSERT_MSG(!shaderData.empty(), getPath().string());
    VkShaderModuleCreateInfo createInfo{};
    createInfo.sType = VK_STRUCTURE_TYPE_SHADER_MODULE_CREATE_INFO;
    createInfo.codeSize = shaderData.size();
    createInfo.pCode = reinterpret_cast<const std::uint32_t*>(shaderData.data());
    const VkResult result = vkCreateShaderModule(video.getRenderer().getDevice(), &createInfo, nullptr, &shaderModule);
    if (result != VK_SUCCESS) {
        shaderModule = VK_NULL_HANDLE;
        FERUN_VULKAN_THROW("Failed to create shader module.", result);
    }
    ferun::core::Resource::build();
}

void Shader::release()
{
    if (shaderModule != VK_NULL_HANDLE) {
        vkDestroyShaderModule(video.getRenderer().getDevice(), shaderModule, nullptr);
        shaderModule = VK_NULL_HANDLE;
    }
    built = false;
}

} // namespace ferun::video
