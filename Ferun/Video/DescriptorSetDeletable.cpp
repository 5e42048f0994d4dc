#include "Ferun/Video/DescriptorSetDeletable.h"

#include "Ferun/Core/Logger.h"

#include <vulkan/vulkan_core.h>

#include <string>

namespace ferun::video {

DescriptorSetDeletable::DescriptorSetDeletable(VkDevice device, VkDescriptorPool pool, VkDescriptorSet set,
                                               std::mutex& poolMutex)
    : device(device), pool(pool), set(set), poolMutex(poolMutex)
{
}

DescriptorSetDeletable::~DescriptorSetDeletable()
{
    // Runs on the deletion queue's worker: a failure is logged, never thrown.
    VkResult result;
    {
        std::lock_guard<std::mutex> lock(poolMutex);
        result = vkFreeDescriptorSets(device, pool, 1, &set);
    }
    if (result != VK_SUCCESS) {
        FERUN_LOG_WARNING("Could not free a descriptor set (" + std::to_string(static_cast<int>(result)) + ").");
    }
}

} // namespace ferun::video
