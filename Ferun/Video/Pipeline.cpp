#include "Ferun/Video/Pipeline.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/XMLLoader.h"
#include "Ferun/Video/CommandBuffer.h"
#include "Ferun/Video/RenderPass.h"
#include "Ferun/Video/RenderPassManager.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/Shader.h"
#include "Ferun/Video/ShaderManager.h"
#include "Ferun/Video/Video.h"
#include "Ferun/Video/VulkanError.h"

#include <boost/property_tree/ptree.hpp>
#include <vulkan/vulkan_core.h>


namespace ferun::video {

Pipeline::Pipeline(Video& video, const std::string& name, const std::filesystem::path& path)
    : ferun::core::XMLResource(name, path), video(video)
{
}

Pipeline::~Pipeline() { release(); }

void Pipeline::load()
{
    unload();
    ferun::core::XMLLoader("pipeline").load(static_cast<ferun::core::Resource&>(*this));
    ferun::core::Resource::load();
}

PipelineBinding Pipeline::getBindingFromName(const std::string& word)
{
    if (word == "vertexUniformBuffer") {
        return PipelineBinding::VERTEX_UNIFORM_BUFFER;
    }
    if (word == "fragmentUniformBuffer") {
        return PipelineBinding::FRAGMENT_UNIFORM_BUFFER;
    }
    if (word == "texture2D") {
        return PipelineBinding::TEXTURE_2D;
    }
    FERUN_THROW("Invalid binding \"" + word + "\".");
}

BlendFactor Pipeline::getBlendFactorFromName(const std::string& word)
{
    if (word == "Zero") {
        return BlendFactor::Zero;
    }
    if (word == "One") {
        return BlendFactor::One;
    }
    if (word == "SourceAlpha") {
        return BlendFactor::SourceAlpha;
    }
    if (word == "OneMinusSourceAlpha") {
        return BlendFactor::OneMinusSourceAlpha;
    }
    FERUN_THROW("Invalid blend factor \"" + word + "\".");
}

BlendOperation Pipeline::getBlendOperationFromName(const std::string& word)
{
    if (word == "Add") {
        return BlendOperation::Add;
    }
    if (word == "Min") {
        return BlendOperation::Min;
    }
    if (word == "Max") {
        return BlendOperation::Max;
    }
    FERUN_THROW("Invalid blend operation \"" + word + "\".");
}

void Pipeline::deserializeNode(const Node& node)
{
    const std::string& key = node.first;
    const std::string& value = getNodeText(node);
    if (key == "bindings") {
        bindings.clear();
        for (const Node& set : node.second) {
            if (set.first == "<xmlattr>") {
                continue;
            }
            if (set.first != "set") {
                Serializable::deserializeNode(node);
                continue;
            }
            std::vector<PipelineBinding> entries;
            for (const Node& binding : set.second) {
                if (binding.first != "<xmlattr>") {
                    entries.push_back(getBindingFromName(binding.first));
                }
            }
            bindings.push_back(std::move(entries));
        }
    } else if (key == "blendOperation") {
        colorBlendOperation = alphaBlendOperation = getBlendOperationFromName(value);
    } else if (key == "blending") {
        blending = node.second.get_value<bool>();
    } else if (key == "cullMode") {
        if (value == "None") {
            cullMode = VK_CULL_MODE_NONE;
        } else if (value == "Back") {
            cullMode = VK_CULL_MODE_BACK_BIT;
        } else if (value == "Front") {
            cullMode = VK_CULL_MODE_FRONT_BIT;
        } else {
            FERUN_LOG_WARNING("Invalid cull mode \"" + value + "\".");
        }
    } else if (key == "depthTest") {
        depthTest = node.second.get_value<bool>();
    } else if (key == "depthWrite") {
        depthWrite = node.second.get_value<bool>();
    } else if (key == "destinationAlphaBlendFactor") {
        destinationAlphaBlendFactor = getBlendFactorFromName(value);
    } else if (key == "destinationBlendFactor") {
        destinationColorBlendFactor = destinationAlphaBlendFactor = getBlendFactorFromName(value);
    } else if (key == "destinationColorBlendFactor") {
        destinationColorBlendFactor = getBlendFactorFromName(value);
    } else if (key == "fragmentShader") {
        fragmentShader = &video.getShaderManager().get(value, true);
    } else if (key == "primitiveTopology") {
        if (value == "LineStrip") {
            primitiveTopology = VK_PRIMITIVE_TOPOLOGY_LINE_STRIP;
        } else if (value == "TriangleList") {
            primitiveTopology = VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST;
        } else if (value == "TriangleStrip") {
            primitiveTopology = VK_PRIMITIVE_TOPOLOGY_TRIANGLE_STRIP;
        } else {
            FERUN_LOG_WARNING("Invalid primitive topology \"" + value + "\".");
        }
    } else if (key == "renderPass") {
        renderPass = &video.getRenderPassManager().get(value, true);
    } else if (key == "sourceAlphaBlendFactor") {
        sourceAlphaBlendFactor = getBlendFactorFromName(value);
    } else if (key == "sourceBlendFactor") {
        sourceColorBlendFactor = sourceAlphaBlendFactor = getBlendFactorFromName(value);
    } else if (key == "sourceColorBlendFactor") {
        sourceColorBlendFactor = getBlendFactorFromName(value);
    } else if (key == "vertexLayout") {
        vertexLayout.clear();
        for (const Node& attribute : node.second) {
            if (attribute.first == "attribute") {
                vertexLayout.push_back(attribute.second.get<std::int32_t>("<xmlattr>.size"));
            }
        }
    } else if (key == "vertexShader") {
        vertexShader = &video.getShaderManager().get(value, true);
    } else {
        XMLResource::deserializeNode(node);
    }
}

void Pipeline::build()
{
    FERUN_ASSERT(renderPass);
    FERUN_ASSERT(renderPass->isBuilt());
    FERUN_ASSERT(fragmentShader);
    FERUN_ASSERT(fragmentShader->isBuilt());
    FERUN_ASSERT(vertexShader);
    FERUN_ASSERT(vertexShader->isBuilt());
    FERUN_ASSERT(!vertexLayout.empty());
    release();
    VkDevice device = video.getRenderer().getDevice();

    for (const std::vector<PipelineBinding>& set : bindings) {
        std::vector<VkDescriptorSetLayoutBinding> layoutBindings;
        for (std::uint32_t index = 0; index < set.size(); ++index) {
            VkDescriptorSetLayoutBinding binding{};
            binding.binding = index;
            binding.descriptorCount = 1;
            switch (set[index]) {
            case PipelineBinding::VERTEX_UNIFORM_BUFFER:
                binding.descriptorType = VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER;
                binding.stageFlags = VK_SHADER_STAGE_VERTEX_BIT;
                break;
            case PipelineBinding::FRAGMENT_UNIFORM_BUFFER:
                binding.descriptorType = VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER;
                binding.stageFlags = VK_SHADER_STAGE_FRAGMENT_BIT;
                break;
            case PipelineBinding::TEXTURE_2D:
                binding.descriptorType = VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER;
                binding.stageFlags = VK_SHADER_STAGE_FRAGMENT_BIT;
                break;
            }
            layoutBindings.push_back(binding);
        }
        VkDescriptorSetLayoutCreateInfo layoutInfo{};
        layoutInfo.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_LAYOUT_CREATE_INFO;
        layoutInfo.bindingCount = static_cast<std::uint32_t>(layoutBindings.size());
        layoutInfo.pBindings = layoutBindings.empty() ? nullptr : layoutBindings.data();
        VkDescriptorSetLayout layout = VK_NULL_HANDLE;
        const VkResult result = vkCreateDescriptorSetLayout(device, &layoutInfo, nullptr, &layout);
        if (result != VK_SUCCESS) {
            FERUN_VULKAN_THROW("Failed to create descriptor set layout.", result);
        }
        descriptorSetLayouts.push_back(layout);
    }

    VkPipelineLayoutCreateInfo layoutInfo{};
    layoutInfo.sType = VK_STRUCTURE_TYPE_PIPELINE_LAYOUT_CREATE_INFO;
    layoutInfo.setLayoutCount = static_cast<std::uint32_t>(descriptorSetLayouts.size());
    layoutInfo.pSetLayouts = descriptorSetLayouts.empty() ? nullptr : descriptorSetLayouts.data();
    VkResult result = vkCreatePipelineLayout(device, &layoutInfo, nullptr, &pipelineLayout);
    if (result != VK_SUCCESS) {
        pipelineLayout = VK_NULL_HANDLE;
        FERUN_VULKAN_THROW("Failed to create pipeline layout.", result);
    }
    for (VkPipelineLayout& copy : layoutCopies) {
        result = vkCreatePipelineLayout(device, &layoutInfo, nullptr, &copy);
        if (result != VK_SUCCESS) {
            copy = VK_NULL_HANDLE;
            FERUN_VULKAN_THROW("Failed to create pipeline layout.", result);
        }
    }

    VkPipelineShaderStageCreateInfo stages[2]{};
    stages[0].sType = VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO;
    stages[0].stage = VK_SHADER_STAGE_VERTEX_BIT;
    stages[0].module = vertexShader->getShaderModule();
    stages[0].pName = "main";
    stages[1].sType = VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO;
    stages[1].stage = VK_SHADER_STAGE_FRAGMENT_BIT;
    stages[1].module = fragmentShader->getShaderModule();
    stages[1].pName = "main";

    std::vector<VkVertexInputAttributeDescription> attributes;
    const std::uint64_t maximumStride = video.getRenderer().getProperties().limits.maxVertexInputBindingStride;
    std::uint64_t offset = 0;
    std::uint32_t location = 0;
    for (const std::int32_t entry : vertexLayout) {
        if (entry >= 0) {
            if (entry == 0 || entry > 4) {
                FERUN_THROW("Vertex attribute size of " + std::to_string(entry) + " components is not supported.");
            }
            static constexpr VkFormat formats[] = {VK_FORMAT_R32_SFLOAT, VK_FORMAT_R32G32_SFLOAT,
                                                   VK_FORMAT_R32G32B32_SFLOAT, VK_FORMAT_R32G32B32A32_SFLOAT};
            attributes.push_back({location, 0, formats[entry - 1], static_cast<std::uint32_t>(offset)});
            ++location;
        }
        // Gaps come from files: summed in 64 bits and held to what the device can step over.
        offset += static_cast<std::uint64_t>(entry < 0 ? -static_cast<std::int64_t>(entry) : entry) * 4;
        if (offset > maximumStride) {
            FERUN_THROW("Vertex layout of " + std::to_string(offset) + " bytes exceeds the device's stride of " +
                        std::to_string(maximumStride) + " bytes.");
        }
    }
    VkVertexInputBindingDescription vertexBinding{};
    vertexBinding.binding = 0;
    vertexBinding.stride = static_cast<std::uint32_t>(offset);
    vertexBinding.inputRate = VK_VERTEX_INPUT_RATE_VERTEX;
    VkPipelineVertexInputStateCreateInfo vertexInput{};
    vertexInput.sType = VK_STRUCTURE_TYPE_PIPELINE_VERTEX_INPUT_STATE_CREATE_INFO;
    vertexInput.vertexBindingDescriptionCount = 1;
    vertexInput.pVertexBindingDescriptions = &vertexBinding;
    vertexInput.vertexAttributeDescriptionCount = static_cast<std::uint32_t>(attributes.size());
    vertexInput.pVertexAttributeDescriptions = attributes.empty() ? nullptr : attributes.data();

    VkPipelineInputAssemblyStateCreateInfo inputAssembly{};
    inputAssembly.sType = VK_STRUCTURE_TYPE_PIPELINE_INPUT_ASSEMBLY_STATE_CREATE_INFO;
    inputAssembly.topology = static_cast<VkPrimitiveTopology>(primitiveTopology);

    VkPipelineViewportStateCreateInfo viewportState{};
    viewportState.sType = VK_STRUCTURE_TYPE_PIPELINE_VIEWPORT_STATE_CREATE_INFO;
    viewportState.viewportCount = 1;
    viewportState.scissorCount = 1;

    VkPipelineRasterizationStateCreateInfo rasterization{};
    rasterization.sType = VK_STRUCTURE_TYPE_PIPELINE_RASTERIZATION_STATE_CREATE_INFO;
    rasterization.polygonMode = VK_POLYGON_MODE_FILL;
    rasterization.cullMode = static_cast<VkCullModeFlags>(cullMode);
    rasterization.frontFace = VK_FRONT_FACE_COUNTER_CLOCKWISE;
    rasterization.lineWidth = 1.0f;

    VkPipelineMultisampleStateCreateInfo multisample{};
    multisample.sType = VK_STRUCTURE_TYPE_PIPELINE_MULTISAMPLE_STATE_CREATE_INFO;
    multisample.rasterizationSamples = VK_SAMPLE_COUNT_1_BIT;

    VkPipelineDepthStencilStateCreateInfo depthStencil{};
    depthStencil.sType = VK_STRUCTURE_TYPE_PIPELINE_DEPTH_STENCIL_STATE_CREATE_INFO;
    depthStencil.depthTestEnable = depthTest ? VK_TRUE : VK_FALSE;
    depthStencil.depthWriteEnable = depthWrite ? VK_TRUE : VK_FALSE;
    depthStencil.depthCompareOp = VK_COMPARE_OP_GREATER;

    std::vector<VkPipelineColorBlendAttachmentState> blendStates;
    for (const RenderPass::Attachment& attachment : renderPass->getAttachments()) {
        if (attachment.format == TextureFormat::D32Sfloat) {
            continue;
        }
        VkPipelineColorBlendAttachmentState state{};
        state.blendEnable = blending ? VK_TRUE : VK_FALSE;
        state.srcColorBlendFactor = static_cast<VkBlendFactor>(sourceColorBlendFactor);
        state.dstColorBlendFactor = static_cast<VkBlendFactor>(destinationColorBlendFactor);
        state.colorBlendOp = static_cast<VkBlendOp>(colorBlendOperation);
        state.srcAlphaBlendFactor = static_cast<VkBlendFactor>(sourceAlphaBlendFactor);
        state.dstAlphaBlendFactor = static_cast<VkBlendFactor>(destinationAlphaBlendFactor);
        state.alphaBlendOp = static_cast<VkBlendOp>(alphaBlendOperation);
        state.colorWriteMask = VK_COLOR_COMPONENT_R_BIT | VK_COLOR_COMPONENT_G_BIT | VK_COLOR_COMPONENT_B_BIT |
                               VK_COLOR_COMPONENT_A_BIT;
        blendStates.push_back(state);
    }
    VkPipelineColorBlendStateCreateInfo colorBlend{};
    colorBlend.sType = VK_STRUCTURE_TYPE_PIPELINE_COLOR_BLEND_STATE_CREATE_INFO;
    colorBlend.logicOp = VK_LOGIC_OP_COPY;
    colorBlend.attachmentCount = static_cast<std::uint32_t>(blendStates.size());
    colorBlend.pAttachments = blendStates.empty() ? nullptr : blendStates.data();

    const VkDynamicState dynamicStates[] = {VK_DYNAMIC_STATE_VIEWPORT, VK_DYNAMIC_STATE_SCISSOR};
    VkPipelineDynamicStateCreateInfo dynamic{};
    dynamic.sType = VK_STRUCTURE_TYPE_PIPELINE_DYNAMIC_STATE_CREATE_INFO;
    dynamic.dynamicStateCount = 2;
    dynamic.pDynamicStates = dynamicStates;

    VkGraphicsPipelineCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_GRAPHICS_PIPELINE_CREATE_INFO;
    info.stageCount = 2;
    info.pStages = stages;
    info.pVertexInputState = &vertexInput;
    info.pInputAssemblyState = &inputAssembly;
    info.pViewportState = &viewportState;
    info.pRasterizationState = &rasterization;
    info.pMultisampleState = &multisample;
    info.pDepthStencilState = &depthStencil;
    info.pColorBlendState = &colorBlend;
    info.pDynamicState = &dynamic;
    info.layout = pipelineLayout;
    info.renderPass = renderPass->getHandle();
    info.subpass = 0;
    result = vkCreateGraphicsPipelines(device, VK_NULL_HANDLE, 1, &info, nullptr, &pipeline);
    if (result != VK_SUCCESS) {
        pipeline = VK_NULL_HANDLE;
        FERUN_VULKAN_THROW("Failed to create graphics pipeline.", result);
    }
    ferun::core::Resource::build();
}

void Pipeline::release()
{
    VkDevice device = video.getRenderer().getDevice();
    if (pipeline != VK_NULL_HANDLE) {
        vkDestroyPipeline(device, pipeline, nullptr);
        pipeline = VK_NULL_HANDLE;
    }
    if (pipelineLayout != VK_NULL_HANDLE) {
        vkDestroyPipelineLayout(device, pipelineLayout, nullptr);
        pipelineLayout = VK_NULL_HANDLE;
    }
    for (VkPipelineLayout& copy : layoutCopies) {
        if (copy != VK_NULL_HANDLE) {
            vkDestroyPipelineLayout(device, copy, nullptr);
            copy = VK_NULL_HANDLE;
        }
    }
    for (VkDescriptorSetLayout layout : descriptorSetLayouts) {
        vkDestroyDescriptorSetLayout(device, layout, nullptr);
    }
    descriptorSetLayouts.clear();
    built = false;
}

void Pipeline::bind(CommandBuffer& commandBuffer)
{
    if (commandBuffer.boundPipeline == this) {
        return;
    }
    vkCmdBindPipeline(commandBuffer.getHandle(), VK_PIPELINE_BIND_POINT_GRAPHICS, pipeline);
    commandBuffer.boundPipeline = this;
}

} // namespace ferun::video
