#pragma once

#include "Ferun/Core/Deletable.h"
#include "Ferun/Video/VulkanForward.h"

#include <mutex>

namespace ferun::video {

// A released descriptor set waiting for the frames that may still bind it: destroying it gives
// the set back to its pool, under the mutex that guards the pool's other allocations and frees.
// Any thread may destroy it; the pool must outlive it (its manager empties the deletion queue
// before destroying the pool).
class DescriptorSetDeletable : public ferun::core::Deletable {
public:
    DescriptorSetDeletable(VkDevice device, VkDescriptorPool pool, VkDescriptorSet set, std::mutex& poolMutex);
    ~DescriptorSetDeletable() override;

    bool isDeletable() const override { return true; }
    bool isAsynchronouslyDeletable() const override { return true; }

private:
    VkDevice device;
    VkDescriptorPool pool;
    VkDescriptorSet set;
    std::mutex& poolMutex;
};

} // namespace ferun::video
