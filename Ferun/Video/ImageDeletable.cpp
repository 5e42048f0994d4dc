#include "Ferun/Video/ImageDeletable.h"

#include "Ferun/Video/MemoryAllocator.h"

#include <vulkan/vulkan_core.h>

namespace ferun::video {

ImageDeletable::ImageDeletable(VkDevice device, MemoryAllocator* allocator, VkImage image,
                               MemoryAllocation* allocation, VkImageView view, VkSampler sampler)
    : device(device), allocator(allocator), image(image), allocation(allocation), view(view), sampler(sampler)
{
}

ImageDeletable::~ImageDeletable()
{
    // The view goes before the image it looks at.
    if (view != VK_NULL_HANDLE) {
        vkDestroyImageView(device, view, nullptr);
    }
    if (sampler != VK_NULL_HANDLE) {
        vkDestroySampler(device, sampler, nullptr);
    }
    if (allocation != nullptr && allocator != nullptr) {
        allocator->destroyImage(image, allocation);
    }
}

} // namespace ferun::video
