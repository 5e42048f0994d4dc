#pragma once

#include "Ferun/Core/Deletable.h"
#include "Ferun/Core/XMLResource.h"

#include <vector>

typedef struct VkDescriptorPool_T* VkDescriptorPool;
typedef struct VkDescriptorSet_T* VkDescriptorSet;
typedef struct VkDescriptorSetLayout_T* VkDescriptorSetLayout;

namespace ferun::video {

class CommandBuffer;
class MaterialManager;
class Texture;
class Video;

// Textures a drawable's shaders sample together: one descriptor set with one combined image
// sampler per texture, in list order, bound as set 1 of the bound pipeline. Read from XML
// ("material" with "textures") or made in code. It has no frame stamp of its own: using it
// stamps its textures, which keeps them out of the budget's reach.
class Material : public ferun::core::XMLResource, public ferun::core::Deletable {
public:
    Material(Video& video, const std::string& name, const std::filesystem::path& path);
    ~Material() override;

    void load() override;
    // Empties the texture list; the descriptor set stays until release.
    void unload() override;
    // Builds with the frame's command buffer while a frame is being recorded, else with a
    // one-time command buffer.
    void build() override;
    // A material without textures stays unbuilt. Unbuilt textures are built first.
    void build(CommandBuffer& commandBuffer);
    void release() override;
    void deserializeNode(const Node& node) override;

    void markUsed(CommandBuffer& commandBuffer);
    void markUsed();
    void bind(CommandBuffer& commandBuffer);

    bool isDeletable() const override { return true; }
    bool isAsynchronouslyDeletable() const override { return true; }

    bool hasTexture(const Texture* texture) const;
    const std::vector<Texture*>& getTextures() const { return textures; }
    void setTextures(std::vector<Texture*> list) { textures = std::move(list); }
    VkDescriptorSet getDescriptorSet() const { return descriptorSet; }
    VkDescriptorPool getDescriptorPool() const { return descriptorPool; }
    VkDescriptorSetLayout getDescriptorSetLayout() const { return descriptorSetLayout; }

private:
    void stampTextures(const CommandBuffer& commandBuffer);

    VkDescriptorPool descriptorPool = nullptr;
    VkDescriptorSet descriptorSet = nullptr;
    VkDescriptorSetLayout descriptorSetLayout = nullptr;
    MaterialManager& materialManager;
    std::vector<Texture*> textures;
    Video& video;
};

} // namespace ferun::video
