#pragma once

#include "Ferun/Core/Deletable.h"
#include "Ferun/Video/MemoryAllocation.h"
#include "Ferun/Video/VulkanForward.h"

typedef struct VkImageView_T* VkImageView;
typedef struct VkSampler_T* VkSampler;

namespace ferun::video {

class MemoryAllocator;

// A released texture's image, its memory, view and sampler, waiting for the frames that may
// still sample or draw into them: the frame being recorded as well as those in flight. Any
// thread may destroy it. Its size left the budget when the texture let it go.
class ImageDeletable : public ferun::core::Deletable {
public:
    // Null handles are skipped; the image goes with its allocation, and the allocator is needed
    // only for one.
    ImageDeletable(VkDevice device, MemoryAllocator* allocator, VkImage image, MemoryAllocation* allocation,
                   VkImageView view, VkSampler sampler);
    ~ImageDeletable() override;

    bool isDeletable() const override { return true; }
    bool isAsynchronouslyDeletable() const override { return true; }

private:
    VkDevice device;
    MemoryAllocator* allocator;
    VkImage image;
    MemoryAllocation* allocation;
    VkImageView view;
    VkSampler sampler;
};

} // namespace ferun::video
