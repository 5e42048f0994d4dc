#pragma once

#include "Ferun/Core/XMLResource.h"

#include <array>
#include <cstdint>
#include <vector>

typedef struct VkDescriptorSetLayout_T* VkDescriptorSetLayout;
typedef struct VkPipeline_T* VkPipeline;
typedef struct VkPipelineLayout_T* VkPipelineLayout;

namespace ferun::video {

class CommandBuffer;
class RenderPass;
class Shader;
class Video;

enum class PipelineBinding : std::int32_t { VERTEX_UNIFORM_BUFFER = 0, FRAGMENT_UNIFORM_BUFFER = 1, TEXTURE_2D = 2 };
// Vulkan's blend factor and operation codes.
enum class BlendFactor : std::int32_t { Zero = 0, One = 1, SourceAlpha = 6, OneMinusSourceAlpha = 7 };
enum class BlendOperation : std::int32_t { Add = 0, Min = 3, Max = 4 };

// A graphics pipeline with its layout and descriptor-set layouts: a vertex and a fragment
// shader, the render pass it draws in, the vertex layout (floats per attribute; a negative
// entry is a gap the shaders do not read) and fixed rasterisation, depth and blend states.
// Set 0 is the drawable's uniform buffer, set 1 its material or texture.
// Besides its own layout it holds identical copies, one per layout slot: binding a set through
// a layout makes the driver count a reference on that layout object, and buffers recorded at
// the same time on different threads name different copies, so that no counter is shared.
// Identically made layouts are compatible, so a set bound through any copy serves the pipeline.
class Pipeline : public ferun::core::XMLResource {
public:
    Pipeline(Video& video, const std::string& name, const std::filesystem::path& path);
    ~Pipeline() override;

    void load() override;
    void build() override;
    void release() override;
    void deserializeNode(const Node& node) override;

    void bind(CommandBuffer& commandBuffer);

    static PipelineBinding getBindingFromName(const std::string& word);
    static BlendFactor getBlendFactorFromName(const std::string& word);
    static BlendOperation getBlendOperationFromName(const std::string& word);

    void setVertexLayout(std::vector<std::int32_t> layout) { vertexLayout = std::move(layout); }
    const std::vector<std::int32_t>& getVertexLayout() const { return vertexLayout; }
    const std::vector<std::vector<PipelineBinding>>& getBindings() const { return bindings; }
    void setBindings(std::vector<std::vector<PipelineBinding>> list) { bindings = std::move(list); }
    VkPipeline getHandle() const { return pipeline; }
    // The pipeline's own layout and its copies: a render-queue part binds through a copy of its
    // own, so that the count the driver keeps in a layout at each bind is never taken by two
    // recording threads at once.
    static constexpr std::uint32_t layoutSlotCount = 64;

    VkPipelineLayout getPipelineLayout() const { return pipelineLayout; }
    // The layout to bind sets through in a buffer of that slot: slot 0 is the pipeline's own,
    // others wrap round the copies.
    VkPipelineLayout getPipelineLayout(std::uint32_t slot) const
    {
        return slot == 0 ? pipelineLayout : layoutCopies[(slot - 1) % layoutCopies.size()];
    }
    const std::vector<VkDescriptorSetLayout>& getDescriptorSetLayouts() const { return descriptorSetLayouts; }

    BlendOperation alphaBlendOperation = BlendOperation::Add;
    bool blending = true;
    BlendOperation colorBlendOperation = BlendOperation::Add;
    // Vulkan cull mode: 0 none, 1 front, 2 back.
    std::int32_t cullMode = 2;
    bool depthTest = true;
    bool depthWrite = true;
    BlendFactor destinationAlphaBlendFactor = BlendFactor::One;
    BlendFactor destinationColorBlendFactor = BlendFactor::OneMinusSourceAlpha;
    Shader* fragmentShader = nullptr;
    // Vulkan topology: 2 line strip, 3 triangle list, 4 triangle strip.
    std::int32_t primitiveTopology = 3;
    RenderPass* renderPass = nullptr;
    BlendFactor sourceAlphaBlendFactor = BlendFactor::Zero;
    BlendFactor sourceColorBlendFactor = BlendFactor::SourceAlpha;
    Shader* vertexShader = nullptr;

private:
    std::vector<std::vector<PipelineBinding>> bindings;
    std::vector<VkDescriptorSetLayout> descriptorSetLayouts;
    VkPipeline pipeline = nullptr;
    VkPipelineLayout pipelineLayout = nullptr;
    // Slots 1 and up; all null while the pipeline is not built.
    std::array<VkPipelineLayout, layoutSlotCount - 1> layoutCopies{};
    std::vector<std::int32_t> vertexLayout;
    Video& video;
};

} // namespace ferun::video
