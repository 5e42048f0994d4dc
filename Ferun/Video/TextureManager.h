#pragma once

#include "Ferun/Video/ResourceManager.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/TextureConverter.h"

#include <mutex>

typedef struct VkDescriptorPool_T* VkDescriptorPool;
typedef struct VkDescriptorSetLayout_T* VkDescriptorSetLayout;

namespace ferun::video {

class Renderer;

// Every named texture of "Video/Textures", and what all textures share on the GPU: the layout
// of a texture's own descriptor set, the pool those sets come from (with its lock) and the
// samplers' maximum anisotropy.
class TextureManager : public ResourceManager<Texture> {
public:
    // Sets a pool holds: textures built at one time.
    static constexpr std::uint32_t maxDescriptorSets = 100000;

    explicit TextureManager(Video& video);
    // The textures first (they give their sets back to the pool), then the pool and layout.
    ~TextureManager() override;

    // Makes the pool and the layout once the device exists; later calls do nothing.
    void initialize();

    float getMaxAnisotropy() const { return maxAnisotropy; }
    void setMaxAnisotropy(float value) { maxAnisotropy = value; }
    VkDescriptorPool getDescriptorPool() const { return descriptorPool; }
    VkDescriptorSetLayout getDescriptorSetLayout() const { return descriptorSetLayout; }
    std::mutex& getMutex() { return descriptorMutex; }
    // Compresses the PNG sources of the development tree at start-up.
    TextureConverter& getConverter() { return converter; }

private:
    float maxAnisotropy = 1.0f;
    VkDescriptorPool descriptorPool = nullptr;
    std::mutex descriptorMutex;
    VkDescriptorSetLayout descriptorSetLayout = nullptr;
    Renderer& renderer;
    TextureConverter converter;
};

} // namespace ferun::video
