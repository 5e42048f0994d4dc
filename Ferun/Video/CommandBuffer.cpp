#include "Ferun/Video/CommandBuffer.h"

#include "Ferun/Video/CommandMemory.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/Video.h"
#include "Ferun/Video/VulkanError.h"

#include <vulkan/vulkan_core.h>

namespace ferun::video {

namespace {

// The memory the buffer's commands are made in now; whatever an allocation came from, it
// goes back there.
CommandMemory& currentCommandMemory(void* userData)
{
    return *static_cast<CommandBuffer*>(userData)->getCurrentCommandMemory();
}

void* VKAPI_PTR allocateCommandMemory(void* userData, std::size_t size, std::size_t alignment, VkSystemAllocationScope)
{
    return currentCommandMemory(userData).allocate(size, alignment);
}

void* VKAPI_PTR reallocateCommandMemory(void* userData, void* memory, std::size_t size, std::size_t alignment,
                                        VkSystemAllocationScope)
{
    return currentCommandMemory(userData).reallocate(memory, size, alignment);
}

void VKAPI_PTR releaseCommandMemory(void*, void* memory) { CommandMemory::release(memory); }

// The pool's allocator: the same callbacks must be given when the pool is destroyed.
VkAllocationCallbacks commandMemoryCallbacks(CommandBuffer& commandBuffer)
{
    VkAllocationCallbacks callbacks{};
    callbacks.pUserData = &commandBuffer;
    callbacks.pfnAllocation = allocateCommandMemory;
    callbacks.pfnReallocation = reallocateCommandMemory;
    callbacks.pfnFree = releaseCommandMemory;
    return callbacks;
}

} // namespace

CommandBuffer::CommandBuffer(Video& video, std::uint32_t level)
    : level(level), renderer(video.getRenderer()), video(video)
{
}

CommandBuffer::~CommandBuffer()
{
    VkDevice device = renderer.getDevice();
    if (handle != VK_NULL_HANDLE) {
        vkFreeCommandBuffers(device, commandPool, 1, &handle);
    }
    if (commandPool != VK_NULL_HANDLE) {
        const VkAllocationCallbacks callbacks = commandMemoryCallbacks(*this);
        vkDestroyCommandPool(device, commandPool, &callbacks);
    }
    destroyDeletables();
}

void CommandBuffer::build()
{
    VkDevice device = renderer.getDevice();
    if (handle != VK_NULL_HANDLE) {
        vkFreeCommandBuffers(device, commandPool, 1, &handle);
        handle = VK_NULL_HANDLE;
    }
    if (commandPool != VK_NULL_HANDLE) {
        const VkAllocationCallbacks callbacks = commandMemoryCallbacks(*this);
        vkDestroyCommandPool(device, commandPool, &callbacks);
        commandPool = VK_NULL_HANDLE;
    }
    if (!ownCommandMemory) {
        ownCommandMemory = std::make_unique<CommandMemory>();
    }
    const Renderer::QueueFamilyIndices indices = renderer.getQueueFamilyIndices(renderer.getPhysicalDevice());

    VkCommandPoolCreateInfo poolInfo{};
    poolInfo.sType = VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO;
    poolInfo.flags = VK_COMMAND_POOL_CREATE_TRANSIENT_BIT;
    poolInfo.queueFamilyIndex = indices.graphicsFamily.value();
    const VkAllocationCallbacks callbacks = commandMemoryCallbacks(*this);
    VkResult result = vkCreateCommandPool(device, &poolInfo, &callbacks, &commandPool);
    if (result != VK_SUCCESS) {
        commandPool = VK_NULL_HANDLE;
        FERUN_VULKAN_THROW("Failed to create command pool.", result);
    }

    VkCommandBufferAllocateInfo allocateInfo{};
    allocateInfo.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO;
    allocateInfo.commandPool = commandPool;
    allocateInfo.level = static_cast<VkCommandBufferLevel>(level);
    allocateInfo.commandBufferCount = 1;
    result = vkAllocateCommandBuffers(device, &allocateInfo, &handle);
    if (result != VK_SUCCESS) {
        handle = VK_NULL_HANDLE;
        FERUN_VULKAN_THROW("Failed to allocate command buffer.", result);
    }
}

void CommandBuffer::reset()
{
    const VkResult result = vkResetCommandPool(renderer.getDevice(), commandPool, 0);
    if (result != VK_SUCCESS) {
        FERUN_VULKAN_THROW("Failed to reset command pool.", result);
    }
}

void CommandBuffer::end()
{
    const VkResult result = vkEndCommandBuffer(handle);
    if (result != VK_SUCCESS) {
        FERUN_VULKAN_THROW("Failed to end command buffer.", result);
    }
    recording = false;
    framebuffer = nullptr;
    renderPass = nullptr;
    clearBindings();
    uniformReservations = {};
}

void CommandBuffer::clearBindings()
{
    boundMaterial = nullptr;
    boundMesh = nullptr;
    boundPipeline = nullptr;
    boundTexture = nullptr;
}

void CommandBuffer::addDeletable(std::unique_ptr<ferun::core::Deletable> deletable)
{
    deletables.push_back(std::move(deletable));
}

void CommandBuffer::destroyDeletables()
{
    std::vector<std::unique_ptr<ferun::core::Deletable>> dying;
    dying.swap(deletables);
    dying.clear();
}

} // namespace ferun::video
