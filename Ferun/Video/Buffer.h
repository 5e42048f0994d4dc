#pragma once

#include "Ferun/Video/MemoryAllocation.h"
#include "Ferun/Video/VulkanForward.h"

#include <cstdint>

namespace ferun::video {

class CommandBuffer;
class Renderer;
class Video;

// A Vulkan buffer with its memory. Built, it counts its allocated size in the video-memory
// budget; released, it goes away at once or through the deletion queue once the frames in
// flight are done with it.
class Buffer {
public:
    Buffer(Video& video, VkBufferUsageFlags usage);
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;
    // Owners release their buffers; one that is still built here goes through the deletion
    // queue rather than leaking its memory.
    ~Buffer();

    // Host-visible, coherent memory, mapped for the buffer's life. A built buffer is freed at
    // once first. Failures throw "Failed to create buffer. <result> <name>." after the
    // renderer's pause, leaving the buffer not built and the budget as it was.
    void build(std::uint64_t size);
    // Memory preferably on the device, filled with the bytes: directly when the memory is
    // host-visible and coherent, else through a staging buffer whose copy is recorded into the
    // command buffer. The staging buffer dies with the frame (a frame's command buffer) or
    // with the command buffer itself (a one-time one).
    void buildDeviceLocal(CommandBuffer& commandBuffer, std::uint64_t size, const void* bytes);
    // Frees the buffer now, or once no frame in flight can use it.
    void release(bool immediately);

    bool isBuilt() const { return buffer != nullptr; }
    VkBuffer getHandle() const { return buffer; }
    void* getMappedData() const { return allocationInfo.mappedData; }
    // The bytes asked for; 0 when not built.
    std::uint64_t getSize() const { return size; }
    // The bytes the memory allocator set aside, which the budget counts.
    std::uint64_t getAllocatedSize() const { return allocationInfo.size; }
    const AllocationInfo& getAllocationInfo() const { return allocationInfo; }
    VkBufferUsageFlags getUsage() const { return usage; }

private:
    void create(std::uint64_t size, VkBufferUsageFlags usageFlags, const AllocationCreateInfo& createInfo);
    void destroyNow();

    MemoryAllocation* allocation = nullptr;
    AllocationInfo allocationInfo;
    VkBuffer buffer = nullptr;
    Renderer& renderer;
    std::uint64_t size = 0;
    VkBufferUsageFlags usage;
    Video& video;
};

} // namespace ferun::video
