#include "Ferun/Video/Buffer.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Video/BufferDeletable.h"
#include "Ferun/Video/CommandBuffer.h"
#include "Ferun/Video/DeletionQueue.h"
#include "Ferun/Video/MemoryAllocator.h"
#include "Ferun/Video/MemoryBudget.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/Video.h"
#include "Ferun/Video/VulkanError.h"

#include <cstring>
#include <exception>

namespace ferun::video {

namespace {

constexpr VkMemoryPropertyFlags hostVisibleCoherent =
    VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT;

// Who reads the buffer after its upload, by the usage it was made for.
void getReaders(VkBufferUsageFlags usage, VkAccessFlags& access, VkPipelineStageFlags& stage)
{
    switch (usage) {
    case VK_BUFFER_USAGE_VERTEX_BUFFER_BIT:
        access = VK_ACCESS_VERTEX_ATTRIBUTE_READ_BIT;
        stage = VK_PIPELINE_STAGE_VERTEX_INPUT_BIT;
        break;
    case VK_BUFFER_USAGE_INDEX_BUFFER_BIT:
        access = VK_ACCESS_INDEX_READ_BIT;
        stage = VK_PIPELINE_STAGE_VERTEX_INPUT_BIT;
        break;
    case VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT:
        access = VK_ACCESS_UNIFORM_READ_BIT;
        stage = VK_PIPELINE_STAGE_VERTEX_SHADER_BIT | VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT;
        break;
    default:
        access = 0;
        stage = VK_PIPELINE_STAGE_BOTTOM_OF_PIPE_BIT;
        break;
    }
}

VkBufferCreateInfo makeCreateInfo(std::uint64_t size, VkBufferUsageFlags usage)
{
    VkBufferCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO;
    info.size = size;
    info.usage = usage;
    info.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
    return info;
}

} // namespace

Buffer::Buffer(Video& video, VkBufferUsageFlags usage) : renderer(video.getRenderer()), usage(usage), video(video) {}

Buffer::~Buffer()
{
    if (!isBuilt()) {
        return;
    }
    try {
        release(false);
    } catch (const std::exception& exception) {
        FERUN_LOG_WARNING(std::string("Could not release a buffer: ") + exception.what());
    }
}

void Buffer::build(std::uint64_t bytes)
{
    AllocationCreateInfo createInfo;
    createInfo.mapped = true;
    createInfo.requiredFlags = hostVisibleCoherent;
    // Uniform buffers are made two for every draw of a frame: each in memory of its own would
    // run past the count of memory objects some drivers allow, and writing them would touch a
    // page per buffer.
    createInfo.inBlock = usage == VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT;
    create(bytes, usage, createInfo);
}

void Buffer::buildDeviceLocal(CommandBuffer& commandBuffer, std::uint64_t bytes, const void* data)
{
    FERUN_ASSERT(data != nullptr);
    AllocationCreateInfo createInfo;
    createInfo.preferredFlags = VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT;
    create(bytes, usage | VK_BUFFER_USAGE_TRANSFER_DST_BIT, createInfo);

    MemoryAllocator& allocator = renderer.getAllocator();
    if ((allocationInfo.propertyFlags & hostVisibleCoherent) == hostVisibleCoherent) {
        void* mapped = nullptr;
        const VkResult result = allocator.mapMemory(allocation, &mapped);
        if (result != VK_SUCCESS) {
            destroyNow();
            FERUN_VULKAN_THROW("Failed to map buffer memory.", result);
        }
        std::memcpy(mapped, data, bytes);
        allocator.unmapMemory(allocation);
        return;
    }

    // Staging memory is not counted: it lives for one upload.
    const VkBufferCreateInfo stagingInfo = makeCreateInfo(bytes, VK_BUFFER_USAGE_TRANSFER_SRC_BIT);
    AllocationCreateInfo stagingCreateInfo;
    stagingCreateInfo.requiredFlags = hostVisibleCoherent;
    VkBuffer staging = VK_NULL_HANDLE;
    MemoryAllocation* stagingAllocation = nullptr;
    VkResult result = allocator.createBuffer(stagingInfo, stagingCreateInfo, &staging, &stagingAllocation, nullptr);
    if (result != VK_SUCCESS) {
        // The upload failed as a whole: the buffer is not left built without its bytes.
        destroyNow();
        FERUN_VULKAN_THROW("Failed to create buffer.", result);
    }
    auto deletable =
        std::make_unique<BufferDeletable>(0, stagingAllocation, allocator, staging, video.getMemoryBudget());
    void* mapped = nullptr;
    result = allocator.mapMemory(stagingAllocation, &mapped);
    if (result != VK_SUCCESS) {
        deletable.reset();
        destroyNow();
        FERUN_VULKAN_THROW("Failed to map buffer memory.", result);
    }
    std::memcpy(mapped, data, bytes);
    allocator.unmapMemory(stagingAllocation);

    VkBufferCopy copy{};
    copy.size = bytes;
    vkCmdCopyBuffer(commandBuffer.getHandle(), staging, buffer, 1, &copy);
    VkBufferMemoryBarrier barrier{};
    barrier.sType = VK_STRUCTURE_TYPE_BUFFER_MEMORY_BARRIER;
    barrier.srcAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT;
    VkPipelineStageFlags destinationStage = 0;
    getReaders(usage, barrier.dstAccessMask, destinationStage);
    barrier.srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    barrier.buffer = buffer;
    barrier.size = VK_WHOLE_SIZE;
    vkCmdPipelineBarrier(commandBuffer.getHandle(), VK_PIPELINE_STAGE_TRANSFER_BIT, destinationStage, 0, 0, nullptr, 1,
                         &barrier, 0, nullptr);

    if (commandBuffer.isTrackingFrame()) {
        video.getDeletionQueue().add(std::move(deletable));
    } else {
        commandBuffer.addDeletable(std::move(deletable));
    }
}

void Buffer::release(bool immediately)
{
    if (!isBuilt()) {
        return;
    }
    if (immediately) {
        destroyNow();
        return;
    }
    video.getDeletionQueue().add(std::make_unique<BufferDeletable>(allocationInfo.size, allocation,
                                                                   renderer.getAllocator(), buffer,
                                                                   video.getMemoryBudget()));
    allocation = nullptr;
    allocationInfo = {};
    buffer = VK_NULL_HANDLE;
    size = 0;
}

void Buffer::create(std::uint64_t bytes, VkBufferUsageFlags usageFlags, const AllocationCreateInfo& createInfo)
{
    FERUN_ASSERT(bytes > 0);
    if (isBuilt()) {
        destroyNow();
    }
    const VkBufferCreateInfo bufferInfo = makeCreateInfo(bytes, usageFlags);
    const VkResult result =
        renderer.getAllocator().createBuffer(bufferInfo, createInfo, &buffer, &allocation, &allocationInfo);
    if (result != VK_SUCCESS) {
        allocationInfo = {};
        FERUN_VULKAN_THROW("Failed to create buffer.", result);
    }
    size = bytes;
    video.getMemoryBudget().add(allocationInfo.size);
}

void Buffer::destroyNow()
{
    video.getMemoryBudget().subtract(allocationInfo.size);
    renderer.getAllocator().destroyBuffer(buffer, allocation);
    allocation = nullptr;
    allocationInfo = {};
    buffer = VK_NULL_HANDLE;
    size = 0;
}

} // namespace ferun::video
