#include "Ferun/Video/Texture.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/XMLLoader.h"
#include "Ferun/Video/BufferDeletable.h"
#include "Ferun/Video/CommandBuffer.h"
#include "Ferun/Video/DeletionQueue.h"
#include "Ferun/Video/DescriptorSetDeletable.h"
#include "Ferun/Video/Display.h"
#include "Ferun/Video/Framebuffer.h"
#include "Ferun/Video/FramebufferManager.h"
#include "Ferun/Video/ImageDeletable.h"
#include "Ferun/Video/MaterialManager.h"
#include "Ferun/Video/MemoryAllocator.h"
#include "Ferun/Video/MemoryBudget.h"
#include "Ferun/Video/Pipeline.h"
#include "Ferun/Video/PrimaryCommandBuffer.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/TextureLoader.h"
#include "Ferun/Video/TextureManager.h"
#include "Ferun/Video/Video.h"
#include "Ferun/Video/VulkanError.h"

#include <boost/property_tree/ptree.hpp>
#include <vulkan/vulkan_core.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>

namespace ferun::video {

namespace {

constexpr VkMemoryPropertyFlags hostVisibleCoherentMemory =
    VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT;

bool isDepth(TextureFormat format) { return format == TextureFormat::D32Sfloat; }

// Textures are built on the main thread and on the loading threads.
std::uint64_t nextContentStamp()
{
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

bool isCompressed(TextureFormat format)
{
    return format == TextureFormat::BC1RGBUnormBlock || format == TextureFormat::BC2UnormBlock ||
           format == TextureFormat::BC3UnormBlock;
}

// A staging buffer for one transfer; destroyed when its deletable is.
struct StagingBuffer {
    VkBuffer buffer = VK_NULL_HANDLE;
    MemoryAllocation* allocation = nullptr;
};

StagingBuffer createStagingBuffer(MemoryAllocator& allocator, std::uint64_t size, VkBufferUsageFlags usage)
{
    VkBufferCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO;
    info.size = size;
    info.usage = usage;
    info.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
    AllocationCreateInfo createInfo;
    createInfo.requiredFlags = hostVisibleCoherentMemory;
    StagingBuffer staging;
    const VkResult result = allocator.createBuffer(info, createInfo, &staging.buffer, &staging.allocation, nullptr);
    if (result != VK_SUCCESS) {
        FERUN_VULKAN_THROW("Failed to create buffer.", result);
    }
    return staging;
}

void recordBarrier(CommandBuffer& commandBuffer, VkImage image, VkImageLayout from, VkImageLayout to,
                   VkAccessFlags sourceAccess, VkAccessFlags destinationAccess, VkPipelineStageFlags sourceStages,
                   VkPipelineStageFlags destinationStages, VkImageAspectFlags aspect, std::uint32_t levels)
{
    VkImageMemoryBarrier barrier{};
    barrier.sType = VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER;
    barrier.oldLayout = from;
    barrier.newLayout = to;
    barrier.srcAccessMask = sourceAccess;
    barrier.dstAccessMask = destinationAccess;
    barrier.srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    barrier.image = image;
    barrier.subresourceRange.aspectMask = aspect;
    barrier.subresourceRange.levelCount = levels;
    barrier.subresourceRange.layerCount = 1;
    vkCmdPipelineBarrier(commandBuffer.getHandle(), sourceStages, destinationStages, 0, 0, nullptr, 0, nullptr, 1,
                         &barrier);
}

} // namespace

Texture::Texture(Video& video, const std::string& name, const ferun::core::Vector& size, TextureFormat format)
    : Resource(video, name, {}), format(format), size(size), textureManager(video.getTextureManager()),
      wrapping(TextureWrapping::ClampToEdge)
{
    updateBitsPerPixel();
}

Texture::Texture(Video& video, const std::string& name, const ferun::core::Vector& size, TextureFormat format,
                 const std::vector<std::uint8_t>& pixels)
    : Resource(video, name, {}), format(format), pixels(pixels), size(size),
      textureManager(video.getTextureManager())
{
    updateBitsPerPixel();
}

Texture::Texture(Video& video, const std::string& name, const std::filesystem::path& path)
    : Resource(video, name, path), textureManager(video.getTextureManager())
{
}

Texture::~Texture()
{
    try {
        release();
    } catch (const std::exception& exception) {
        FERUN_LOG_WARNING("Could not release texture \"" + name + "\": " + exception.what());
    }
}

void Texture::load()
{
    if (!getPath().empty()) {
        unload();
        TextureLoader(*this).load();
    } else if (pixels.empty()) {
        return;
    }
    if (format == TextureFormat::Undefined) {
        switch (bitsPerPixel) {
        case 8:
            format = TextureFormat::R8Unorm;
            break;
        case 24:
            format = TextureFormat::R8G8B8Unorm;
            break;
        case 32:
            format = TextureFormat::R8G8B8A8Unorm;
            break;
        default:
            break;
        }
    }
    Resource::load();
}

void Texture::unload()
{
    if (!loaded) {
        return;
    }
    std::vector<std::uint8_t>().swap(pixels);
    loaded = false;
}

void Texture::build(CommandBuffer& commandBuffer)
{
    if (!pixels.empty()) {
        buildFromPixels(commandBuffer, pixels.data(), pixels.size());
        return;
    }
    if (matchDisplayResolution) {
        const Display::Resolution& display = video.getDisplay().getViewportSize();
        size = ferun::core::Vector(std::round(display.x * resolutionScale.x), std::round(display.y * resolutionScale.y),
                                   0, 1);
        updateBitsPerPixel();
    }
    buildAsRenderTarget(commandBuffer);
}

void Texture::createImage(std::uint32_t width, std::uint32_t height, std::uint32_t levels, VkFlags usage)
{
    VkImageCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO;
    info.imageType = VK_IMAGE_TYPE_2D;
    info.format = static_cast<VkFormat>(format);
    info.extent = {width, height, 1};
    info.mipLevels = levels;
    info.arrayLayers = 1;
    info.samples = VK_SAMPLE_COUNT_1_BIT;
    info.tiling = VK_IMAGE_TILING_OPTIMAL;
    info.usage = usage;
    info.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
    info.initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
    AllocationCreateInfo createInfo;
    createInfo.preferredFlags = VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT;
    const VkResult result =
        video.getRenderer().getAllocator().createImage(info, createInfo, &image, &allocation, &allocationInfo);
    if (result != VK_SUCCESS) {
        image = VK_NULL_HANDLE;
        allocation = nullptr;
        allocationInfo = {};
        FERUN_VULKAN_THROW("Failed to create image.", result);
    }
    video.getMemoryBudget().add(allocationInfo.size);
    imageWidth = width;
    imageHeight = height;
    imageMipLevels = levels;
    imageFormat = format;
}

void Texture::createImageView(std::uint32_t levels)
{
    VkImageViewCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO;
    info.image = image;
    info.viewType = VK_IMAGE_VIEW_TYPE_2D;
    info.format = static_cast<VkFormat>(format);
    info.components = {VK_COMPONENT_SWIZZLE_R, VK_COMPONENT_SWIZZLE_G, VK_COMPONENT_SWIZZLE_B,
                       VK_COMPONENT_SWIZZLE_A};
    info.subresourceRange.aspectMask = isDepth(format) ? VK_IMAGE_ASPECT_DEPTH_BIT : VK_IMAGE_ASPECT_COLOR_BIT;
    info.subresourceRange.levelCount = levels;
    info.subresourceRange.layerCount = 1;
    const VkResult result = vkCreateImageView(video.getRenderer().getDevice(), &info, nullptr, &imageView);
    if (result != VK_SUCCESS) {
        imageView = VK_NULL_HANDLE;
        FERUN_VULKAN_THROW("Failed to create image view.", result);
    }
}

void Texture::buildAsRenderTarget(CommandBuffer& commandBuffer)
{
    FERUN_ASSERT_MSG(size.x > 0, "Texture \"" + name + "\" must have positive width.");
    FERUN_ASSERT_MSG(size.y > 0, "Texture \"" + name + "\" must have positive height.");
    const std::uint32_t maximum = video.getRenderer().getProperties().limits.maxImageDimension2D;
    FERUN_ASSERT_MSG(size.x <= static_cast<float>(maximum) && size.y <= static_cast<float>(maximum),
                     "Texture \"" + name + "\" exceeds the device's image size of " + std::to_string(maximum) + ".");
    release();
    // Descriptors name a format without a size call: the read-back needs the pixel size too.
    updateBitsPerPixel();
    const bool depth = isDepth(format);
    const VkImageUsageFlags usage =
        VK_IMAGE_USAGE_TRANSFER_SRC_BIT | VK_IMAGE_USAGE_SAMPLED_BIT |
        (depth ? VK_IMAGE_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT : VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT);
    createImage(static_cast<std::uint32_t>(size.x), static_cast<std::uint32_t>(size.y), 1, usage);
    createImageView(1);
    if (depth) {
        recordBarrier(commandBuffer, image, VK_IMAGE_LAYOUT_UNDEFINED, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL, 0,
                      VK_ACCESS_SHADER_READ_BIT | VK_ACCESS_DEPTH_STENCIL_ATTACHMENT_READ_BIT |
                          VK_ACCESS_DEPTH_STENCIL_ATTACHMENT_WRITE_BIT,
                      VK_PIPELINE_STAGE_TOP_OF_PIPE_BIT,
                      VK_PIPELINE_STAGE_EARLY_FRAGMENT_TESTS_BIT | VK_PIPELINE_STAGE_LATE_FRAGMENT_TESTS_BIT |
                          VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT,
                      VK_IMAGE_ASPECT_DEPTH_BIT, 1);
    } else {
        recordBarrier(commandBuffer, image, VK_IMAGE_LAYOUT_UNDEFINED, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL, 0,
                      VK_ACCESS_SHADER_READ_BIT | VK_ACCESS_COLOR_ATTACHMENT_READ_BIT |
                          VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT,
                      VK_PIPELINE_STAGE_TOP_OF_PIPE_BIT,
                      VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT | VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT,
                      VK_IMAGE_ASPECT_COLOR_BIT, 1);
    }
    buildSamplerAndDescriptor();
    contentStamp = nextContentStamp();
    finishBuild(commandBuffer);
}

void Texture::buildFromPixels(CommandBuffer& commandBuffer, const std::uint8_t* data, std::uint64_t pixelsSize)
{
    release();
    std::uint64_t unitBytes = 0;
    const bool compressed = isCompressed(format);
    if (format == TextureFormat::BC1RGBUnormBlock) {
        unitBytes = 8;
    } else if (compressed) {
        unitBytes = 16;
    } else if (bitsPerPixel == 24) {
        // No device offers optimal tiling for three-byte pixels.
        FERUN_THROW("Texture \"" + name + "\" has unsupported format (24 bits uncompressed).");
    } else {
        unitBytes = bitsPerPixel / 8;
    }
    FERUN_ASSERT_MSG(unitBytes > 0, "Texture \"" + name + "\" has no known pixel size.");

    std::uint32_t width = static_cast<std::uint32_t>(std::max(size.x, 0.0f));
    std::uint32_t height = static_cast<std::uint32_t>(std::max(size.y, 0.0f));
    const std::uint32_t maximum = video.getRenderer().getProperties().limits.maxImageDimension2D;
    FERUN_ASSERT_MSG(width > 0 && height > 0 && width <= maximum && height <= maximum,
                     "Texture \"" + name + "\" has size " + std::to_string(width) + "x" + std::to_string(height) +
                         ", outside 1 to " + std::to_string(maximum) + ".");
    const std::uint32_t levels = std::max<std::uint32_t>(mipLevels, 1);
    // A chain halves down to 1x1: more levels than that come from a damaged file.
    const std::uint32_t chainLength = 1 + static_cast<std::uint32_t>(std::log2(std::max(width, height)));
    FERUN_ASSERT_MSG(levels <= chainLength, "Texture \"" + name + "\" has " + std::to_string(levels) +
                                                " mip levels, more than its size allows.");
    const std::uint32_t first = std::min(skippedMipLevels, levels - 1);

    std::vector<VkBufferImageCopy> regions;
    std::uint64_t offset = 0;
    std::uint64_t offsetBegin = 0;
    std::uint32_t imageWidthFirst = width;
    std::uint32_t imageHeightFirst = height;
    for (std::uint32_t level = 0; level < levels; ++level) {
        if (level == first) {
            offsetBegin = offset;
            imageWidthFirst = width;
            imageHeightFirst = height;
        }
        if (level >= first) {
            VkBufferImageCopy region{};
            region.bufferOffset = offset - offsetBegin;
            region.imageSubresource.aspectMask = VK_IMAGE_ASPECT_COLOR_BIT;
            region.imageSubresource.mipLevel = level - first;
            region.imageSubresource.layerCount = 1;
            region.imageExtent = {width, height, 1};
            regions.push_back(region);
        }
        offset += unitBytes * (compressed ? std::uint64_t((width + 3) / 4) * ((height + 3) / 4)
                                          : std::uint64_t(width) * height);
        width = std::max(width / 2, 1u);
        height = std::max(height / 2, 1u);
    }
    const std::uint64_t stagingSize = offset - offsetBegin;
    // Checked before anything is made: a short array is a damaged file, never a read past its end.
    FERUN_ASSERT_MSG(pixelsSize > offsetBegin,
                     name + ": " + std::to_string(pixelsSize) + " > " + std::to_string(offsetBegin));
    FERUN_ASSERT_MSG(pixelsSize - offsetBegin >= stagingSize,
                     "Texture \"" + name + "\" holds " + std::to_string(pixelsSize) + " bytes of pixels, " +
                         std::to_string(offset) + " needed.");

    MemoryAllocator& allocator = video.getRenderer().getAllocator();
    const StagingBuffer staging = createStagingBuffer(allocator, stagingSize, VK_BUFFER_USAGE_TRANSFER_SRC_BIT);
    auto deletable =
        std::make_unique<BufferDeletable>(0, staging.allocation, allocator, staging.buffer, video.getMemoryBudget());
    void* mapped = nullptr;
    VkResult result = allocator.mapMemory(staging.allocation, &mapped);
    if (result != VK_SUCCESS) {
        FERUN_VULKAN_THROW("Failed to map buffer memory.", result);
    }
    std::memcpy(mapped, data + offsetBegin, stagingSize);
    allocator.unmapMemory(staging.allocation);

    const std::uint32_t keptLevels = levels - first;
    createImage(imageWidthFirst, imageHeightFirst, keptLevels,
                VK_IMAGE_USAGE_TRANSFER_DST_BIT | VK_IMAGE_USAGE_SAMPLED_BIT | VK_IMAGE_USAGE_TRANSFER_SRC_BIT);
    recordBarrier(commandBuffer, image, VK_IMAGE_LAYOUT_UNDEFINED, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 0,
                  VK_ACCESS_TRANSFER_WRITE_BIT, VK_PIPELINE_STAGE_TOP_OF_PIPE_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT,
                  VK_IMAGE_ASPECT_COLOR_BIT, keptLevels);
    vkCmdCopyBufferToImage(commandBuffer.getHandle(), staging.buffer, image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL,
                           static_cast<std::uint32_t>(regions.size()), regions.data());
    recordBarrier(commandBuffer, image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL,
                  VK_ACCESS_TRANSFER_WRITE_BIT, VK_ACCESS_SHADER_READ_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT,
                  VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT, VK_IMAGE_ASPECT_COLOR_BIT, keptLevels);
    if (commandBuffer.isTrackingFrame()) {
        video.getDeletionQueue().add(std::move(deletable));
    } else {
        commandBuffer.addDeletable(std::move(deletable));
    }
    createImageView(keptLevels);
    buildSamplerAndDescriptor();
    imageFromPixels = true;
    contentStamp = nextContentStamp();
    finishBuild(commandBuffer);
}

void Texture::updatePixels(CommandBuffer& commandBuffer, const std::uint8_t* data, std::uint64_t pixelsSize)
{
    const std::uint32_t width = static_cast<std::uint32_t>(std::max(size.x, 0.0f));
    const std::uint32_t height = static_cast<std::uint32_t>(std::max(size.y, 0.0f));
    const bool sameImage = isBuilt() && imageFromPixels && image != VK_NULL_HANDLE && imageFormat == format && imageWidth == width &&
                           imageHeight == height && imageMipLevels == 1 && std::max<std::uint32_t>(mipLevels, 1) == 1 &&
                           !isCompressed(format) && bitsPerPixel % 8 == 0 && bitsPerPixel != 24;
    if (!sameImage) {
        buildFromPixels(commandBuffer, data, pixelsSize);
        return;
    }
    const std::uint64_t bytes = std::uint64_t(width) * height * (bitsPerPixel / 8);
    FERUN_ASSERT_MSG(pixelsSize >= bytes, "Texture \"" + name + "\" holds " + std::to_string(pixelsSize) +
                                              " bytes of pixels, " + std::to_string(bytes) + " needed.");
    MemoryAllocator& allocator = video.getRenderer().getAllocator();
    const StagingBuffer staging = createStagingBuffer(allocator, bytes, VK_BUFFER_USAGE_TRANSFER_SRC_BIT);
    auto deletable =
        std::make_unique<BufferDeletable>(0, staging.allocation, allocator, staging.buffer, video.getMemoryBudget());
    void* mapped = nullptr;
    const VkResult result = allocator.mapMemory(staging.allocation, &mapped);
    if (result != VK_SUCCESS) {
        FERUN_VULKAN_THROW("Failed to map buffer memory.", result);
    }
    std::memcpy(mapped, data, bytes);
    allocator.unmapMemory(staging.allocation);

    VkBufferImageCopy region{};
    region.imageSubresource.aspectMask = VK_IMAGE_ASPECT_COLOR_BIT;
    region.imageSubresource.layerCount = 1;
    region.imageExtent = {width, height, 1};
    // Earlier frames' reads of the old pixels finish before the copy overwrites them.
    recordBarrier(commandBuffer, image, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL,
                  VK_ACCESS_SHADER_READ_BIT, VK_ACCESS_TRANSFER_WRITE_BIT, VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT,
                  VK_PIPELINE_STAGE_TRANSFER_BIT, VK_IMAGE_ASPECT_COLOR_BIT, 1);
    vkCmdCopyBufferToImage(commandBuffer.getHandle(), staging.buffer, image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1,
                           &region);
    recordBarrier(commandBuffer, image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL,
                  VK_ACCESS_TRANSFER_WRITE_BIT, VK_ACCESS_SHADER_READ_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT,
                  VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT, VK_IMAGE_ASPECT_COLOR_BIT, 1);
    if (commandBuffer.isTrackingFrame()) {
        video.getDeletionQueue().add(std::move(deletable));
    } else {
        commandBuffer.addDeletable(std::move(deletable));
    }
    contentStamp = nextContentStamp();
    finishBuild(commandBuffer);
}

void Texture::buildSamplerAndDescriptor()
{
    Renderer& renderer = video.getRenderer();
    VkSamplerCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_SAMPLER_CREATE_INFO;
    info.magFilter = static_cast<VkFilter>(filtering);
    info.minFilter = static_cast<VkFilter>(filtering);
    // A texture read texel by texel (a depth target among them, which many devices cannot filter)
    // also takes the nearest mip level.
    info.mipmapMode = normalizedCoordinates && filtering == linear ? VK_SAMPLER_MIPMAP_MODE_LINEAR
                                                                   : VK_SAMPLER_MIPMAP_MODE_NEAREST;
    const VkSamplerAddressMode address = wrapping == TextureWrapping::ClampToEdge || !normalizedCoordinates
                                             ? VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE
                                             : VK_SAMPLER_ADDRESS_MODE_REPEAT;
    info.addressModeU = address;
    info.addressModeV = address;
    info.addressModeW = address;
    // Above the device's limit the sampler is invalid; the setting asks for "as much as there is".
    info.maxAnisotropy = std::clamp(textureManager.getMaxAnisotropy(), 1.0f, renderer.getMaxSamplerAnisotropy());
    info.anisotropyEnable = normalizedCoordinates && anisotropic && info.maxAnisotropy > 1.0f ? VK_TRUE : VK_FALSE;
    info.compareOp = VK_COMPARE_OP_NEVER;
    info.minLod = 0;
    if (normalizedCoordinates) {
        info.maxLod = skippedMipLevels > mipLevels ? VK_LOD_CLAMP_NONE
                                                   : static_cast<float>(mipLevels - skippedMipLevels);
    }
    info.borderColor = VK_BORDER_COLOR_FLOAT_OPAQUE_WHITE;
    info.unnormalizedCoordinates = normalizedCoordinates ? VK_FALSE : VK_TRUE;
    VkResult result = vkCreateSampler(renderer.getDevice(), &info, nullptr, &sampler);
    if (result != VK_SUCCESS) {
        sampler = VK_NULL_HANDLE;
        FERUN_VULKAN_THROW("Failed to create sampler.", result);
    }

    VkDescriptorSetLayout layout = textureManager.getDescriptorSetLayout();
    VkDescriptorSetAllocateInfo allocateInfo{};
    allocateInfo.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO;
    allocateInfo.descriptorPool = textureManager.getDescriptorPool();
    allocateInfo.descriptorSetCount = 1;
    allocateInfo.pSetLayouts = &layout;
    {
        std::lock_guard<std::mutex> lock(textureManager.getMutex());
        result = vkAllocateDescriptorSets(renderer.getDevice(), &allocateInfo, &descriptorSet);
    }
    if (result != VK_SUCCESS) {
        descriptorSet = VK_NULL_HANDLE;
        FERUN_VULKAN_THROW("Failed to allocate descriptor set.", result);
    }
    VkDescriptorImageInfo imageInfo{};
    imageInfo.sampler = sampler;
    imageInfo.imageView = imageView;
    imageInfo.imageLayout = VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL;
    VkWriteDescriptorSet write{};
    write.sType = VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET;
    write.dstSet = descriptorSet;
    write.descriptorCount = 1;
    write.descriptorType = VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER;
    write.pImageInfo = &imageInfo;
    vkUpdateDescriptorSets(renderer.getDevice(), 1, &write, 0, nullptr);
}

void Texture::release()
{
    // Never built (cursor and icon pixels, swap-chain images): nothing of the device to touch,
    // which may be gone already.
    if (!built && descriptorSet == VK_NULL_HANDLE && allocation == nullptr && sampler == VK_NULL_HANDLE) {
        return;
    }
    if (built) {
        // Their framebuffers refer to this view; they are built again by their owners.
        for (Framebuffer* framebuffer : video.getFramebufferManager().getAll()) {
            if (framebuffer != nullptr && framebuffer->isBuilt() && framebuffer->hasAttachment(this)) {
                framebuffer->release();
            }
        }
        // So are the sets of the materials that sample it; their next use builds them again.
        for (Material* material : video.getMaterialManager().getAll()) {
            if (material != nullptr && material->isBuilt() && material->hasTexture(this)) {
                material->release();
            }
        }
    }
    Renderer& renderer = video.getRenderer();
    VkDevice device = renderer.getDevice();
    if (descriptorSet != VK_NULL_HANDLE) {
        // A frame in flight may still bind the set: it goes back to the pool after those frames.
        video.getDeletionQueue().add(std::make_unique<DescriptorSetDeletable>(
            device, textureManager.getDescriptorPool(), descriptorSet, textureManager.getMutex()));
        descriptorSet = VK_NULL_HANDLE;
    }
    // So do the image, its view and its sampler: the frame being recorded may have bound the set
    // or begun a pass into the image already (a new game's scene remakes its maps while the last
    // game's minimap is in the frame), and a frame in flight may still read them. Destroyed now,
    // they would leave that command buffer invalid. The budget counts the memory gone at once,
    // so that an eviction stops when it has released enough.
    VkImageView retiredView = VK_NULL_HANDLE;
    if (imageView != VK_NULL_HANDLE && image != VK_NULL_HANDLE && allocation != nullptr) {
        retiredView = imageView;
        imageView = VK_NULL_HANDLE;
    }
    VkImage retiredImage = VK_NULL_HANDLE;
    MemoryAllocation* retiredAllocation = nullptr;
    if (allocation != nullptr) {
        video.getMemoryBudget().subtract(allocationInfo.size);
        retiredImage = image;
        retiredAllocation = allocation;
        image = VK_NULL_HANDLE;
        allocation = nullptr;
        allocationInfo = {};
    }
    if (retiredView != VK_NULL_HANDLE || retiredAllocation != nullptr || sampler != VK_NULL_HANDLE) {
        video.getDeletionQueue().add(std::make_unique<ImageDeletable>(
            device, retiredAllocation != nullptr ? &renderer.getAllocator() : nullptr, retiredImage, retiredAllocation,
            retiredView, sampler));
        sampler = VK_NULL_HANDLE;
    }
    imageFromPixels = false;
    built = false;
}

void Texture::bind(CommandBuffer& commandBuffer)
{
    if (commandBuffer.boundTexture == this) {
        return;
    }
    FERUN_ASSERT(commandBuffer.boundPipeline != nullptr);
    vkCmdBindDescriptorSets(commandBuffer.getHandle(), VK_PIPELINE_BIND_POINT_GRAPHICS,
                            commandBuffer.boundPipeline->getPipelineLayout(commandBuffer.layoutSlot), 1, 1, &descriptorSet,
                            0, nullptr);
    commandBuffer.boundTexture = this;
    commandBuffer.boundMaterial = nullptr;
}

void Texture::setPixelsFromImage()
{
    FERUN_ASSERT(isBuilt());
    FERUN_ASSERT(size.x > 0);
    FERUN_ASSERT(size.y > 0);
    FERUN_ASSERT(bitsPerPixel > 0);
    const auto width = static_cast<std::uint32_t>(size.x);
    const auto height = static_cast<std::uint32_t>(size.y);
    std::vector<std::uint8_t> result(std::uint64_t(bitsPerPixel / 8) * width * height);

    MemoryAllocator& allocator = video.getRenderer().getAllocator();
    const StagingBuffer staging = createStagingBuffer(allocator, result.size(), VK_BUFFER_USAGE_TRANSFER_DST_BIT);
    BufferDeletable stagingOwner(0, staging.allocation, allocator, staging.buffer, video.getMemoryBudget());
    const VkImageAspectFlags aspect = isDepth(format) ? VK_IMAGE_ASPECT_DEPTH_BIT : VK_IMAGE_ASPECT_COLOR_BIT;
    constexpr VkAccessFlags readers = VK_ACCESS_SHADER_READ_BIT | VK_ACCESS_COLOR_ATTACHMENT_READ_BIT |
                                      VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT |
                                      VK_ACCESS_DEPTH_STENCIL_ATTACHMENT_READ_BIT |
                                      VK_ACCESS_DEPTH_STENCIL_ATTACHMENT_WRITE_BIT;
    constexpr VkPipelineStageFlags readerStages =
        VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT | VK_PIPELINE_STAGE_EARLY_FRAGMENT_TESTS_BIT |
        VK_PIPELINE_STAGE_LATE_FRAGMENT_TESTS_BIT | VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;

    PrimaryCommandBuffer commandBuffer(video);
    commandBuffer.setTrackingFrame(false);
    commandBuffer.build();
    commandBuffer.begin();
    recordBarrier(commandBuffer, image, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL,
                  readers, VK_ACCESS_TRANSFER_READ_BIT, readerStages, VK_PIPELINE_STAGE_TRANSFER_BIT, aspect, 1);
    VkBufferImageCopy region{};
    region.imageSubresource.aspectMask = aspect;
    region.imageSubresource.layerCount = 1;
    region.imageExtent = {width, height, 1};
    vkCmdCopyImageToBuffer(commandBuffer.getHandle(), image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, staging.buffer, 1,
                           &region);
    recordBarrier(commandBuffer, image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL,
                  VK_ACCESS_TRANSFER_READ_BIT, readers, VK_PIPELINE_STAGE_TRANSFER_BIT, readerStages, aspect, 1);
    commandBuffer.end();
    commandBuffer.submit();

    void* mapped = nullptr;
    const VkResult mapResult = allocator.mapMemory(staging.allocation, &mapped);
    if (mapResult != VK_SUCCESS) {
        FERUN_VULKAN_THROW("Failed to map buffer memory.", mapResult);
    }
    std::memcpy(result.data(), mapped, result.size());
    allocator.unmapMemory(staging.allocation);
    pixels.swap(result);
}

void Texture::setSize(const ferun::core::Vector& value)
{
    size = value;
    updateBitsPerPixel();
}

void Texture::updateBitsPerPixel()
{
    switch (format) {
    case TextureFormat::R8Unorm:
        bitsPerPixel = 8;
        break;
    case TextureFormat::R8G8B8Unorm:
        bitsPerPixel = 24;
        break;
    case TextureFormat::R8G8B8A8Unorm:
    case TextureFormat::R32Sfloat:
    case TextureFormat::D32Sfloat:
        bitsPerPixel = 32;
        break;
    case TextureFormat::R16G16B16Sfloat:
        bitsPerPixel = 48;
        break;
    case TextureFormat::R32G32B32Sfloat:
        bitsPerPixel = 96;
        break;
    default:
        break;
    }
}

TextureFormat Texture::getFormatFromName(const std::string& text)
{
    if (text == "R_8") {
        return TextureFormat::R8Unorm;
    }
    if (text == "R_32F") {
        return TextureFormat::R32Sfloat;
    }
    if (text == "RGBA_8") {
        return TextureFormat::R8G8B8A8Unorm;
    }
    if (text == "DEPTH_32F") {
        return TextureFormat::D32Sfloat;
    }
    FERUN_LOG_WARNING("Undefined texture format \"" + text + "\".");
    return TextureFormat::Undefined;
}

void Texture::deserializeNode(const Node& node)
{
    const std::string& key = node.first;
    const std::string& value = getNodeText(node);
    if (key == "filtering") {
        if (value == "Linear") {
            filtering = linear;
        } else if (value == "Nearest") {
            filtering = nearest;
        } else {
            FERUN_LOG_WARNING("Undefined texture filtering \"" + value + "\".");
        }
    } else if (key == "format") {
        format = getFormatFromName(value);
    } else if (key == "matchDisplayResolution") {
        matchDisplayResolution = node.second.get_value<bool>();
    } else if (key == "size") {
        ferun::core::Vector parsed(0, 0, 0, 1);
        parsed = value;
        size = parsed;
    } else if (key == "wrapping") {
        if (value == "ClampToEdge") {
            wrapping = TextureWrapping::ClampToEdge;
        } else if (value == "Repeat") {
            wrapping = TextureWrapping::Repeat;
        } else {
            FERUN_LOG_WARNING("Undefined texture wrapping \"" + value + "\".");
        }
    } else {
        Resource::deserializeNode(node);
    }
}

} // namespace ferun::video
