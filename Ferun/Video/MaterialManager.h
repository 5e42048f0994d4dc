#pragma once

#include "Ferun/Video/Material.h"
#include "Ferun/Video/ResourceManager.h"

#include <mutex>
#include <vector>

namespace ferun::video {

class Renderer;

// Every named material of "Video/Materials", and for every texture count N that occurs one
// descriptor pool and one set layout that all materials of N textures share. Pools and layouts
// live as long as the manager.
class MaterialManager : public ResourceManager<Material> {
public:
    // Sets one pool holds.
    static constexpr std::uint32_t maxDescriptorSets = 1000;

    explicit MaterialManager(Video& video);
    // The materials first (they give their sets back), then the pools and layouts.
    ~MaterialManager() override;

    // Makes the pool and layout for materials of count textures (count >= 1) unless they
    // exist. The caller holds the mutex.
    void initialize(std::uint32_t count);

    VkDescriptorPool getDescriptorPool(std::uint32_t count) const { return descriptorPools.at(count - 1); }
    VkDescriptorSetLayout getDescriptorSetLayout(std::uint32_t count) const
    {
        return descriptorSetLayouts.at(count - 1);
    }
    std::size_t getDescriptorPoolCount() const { return descriptorPools.size(); }
    std::mutex& getMutex() { return mutex; }

private:
    std::vector<VkDescriptorPool> descriptorPools;
    std::mutex mutex;
    std::vector<VkDescriptorSetLayout> descriptorSetLayouts;
    Renderer& renderer;
};

} // namespace ferun::video
