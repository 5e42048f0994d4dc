#include "Ferun/Video/VulkanError.h"

#include "Ferun/Core/Exception.h"

#include <vulkan/vulkan_core.h>

#include <atomic>
#include <thread>

namespace ferun::video {

namespace {

std::atomic<std::int64_t> errorPauseMilliseconds{3000};

} // namespace

const char* getResultName(std::int32_t result)
{
    switch (static_cast<VkResult>(result)) {
#define FERUN_RESULT_NAME(name)                                                                                \
    case name:                                                                                                 \
        return #name;
        FERUN_RESULT_NAME(VK_SUCCESS)
        FERUN_RESULT_NAME(VK_NOT_READY)
        FERUN_RESULT_NAME(VK_TIMEOUT)
        FERUN_RESULT_NAME(VK_EVENT_SET)
        FERUN_RESULT_NAME(VK_EVENT_RESET)
        FERUN_RESULT_NAME(VK_INCOMPLETE)
        FERUN_RESULT_NAME(VK_ERROR_OUT_OF_HOST_MEMORY)
        FERUN_RESULT_NAME(VK_ERROR_OUT_OF_DEVICE_MEMORY)
        FERUN_RESULT_NAME(VK_ERROR_INITIALIZATION_FAILED)
        FERUN_RESULT_NAME(VK_ERROR_DEVICE_LOST)
        FERUN_RESULT_NAME(VK_ERROR_MEMORY_MAP_FAILED)
        FERUN_RESULT_NAME(VK_ERROR_LAYER_NOT_PRESENT)
        FERUN_RESULT_NAME(VK_ERROR_EXTENSION_NOT_PRESENT)
        FERUN_RESULT_NAME(VK_ERROR_FEATURE_NOT_PRESENT)
        FERUN_RESULT_NAME(VK_ERROR_INCOMPATIBLE_DRIVER)
        FERUN_RESULT_NAME(VK_ERROR_TOO_MANY_OBJECTS)
        FERUN_RESULT_NAME(VK_ERROR_FORMAT_NOT_SUPPORTED)
        FERUN_RESULT_NAME(VK_ERROR_FRAGMENTED_POOL)
        FERUN_RESULT_NAME(VK_ERROR_UNKNOWN)
        FERUN_RESULT_NAME(VK_ERROR_OUT_OF_POOL_MEMORY)
        FERUN_RESULT_NAME(VK_ERROR_INVALID_EXTERNAL_HANDLE)
        FERUN_RESULT_NAME(VK_ERROR_FRAGMENTATION)
        FERUN_RESULT_NAME(VK_ERROR_INVALID_OPAQUE_CAPTURE_ADDRESS)
        FERUN_RESULT_NAME(VK_ERROR_SURFACE_LOST_KHR)
        FERUN_RESULT_NAME(VK_ERROR_NATIVE_WINDOW_IN_USE_KHR)
        FERUN_RESULT_NAME(VK_SUBOPTIMAL_KHR)
        FERUN_RESULT_NAME(VK_ERROR_OUT_OF_DATE_KHR)
        FERUN_RESULT_NAME(VK_ERROR_INCOMPATIBLE_DISPLAY_KHR)
        FERUN_RESULT_NAME(VK_ERROR_VALIDATION_FAILED_EXT)
        FERUN_RESULT_NAME(VK_ERROR_INVALID_SHADER_NV)
        FERUN_RESULT_NAME(VK_ERROR_INVALID_DRM_FORMAT_MODIFIER_PLANE_LAYOUT_EXT)
        FERUN_RESULT_NAME(VK_ERROR_NOT_PERMITTED_EXT)
        FERUN_RESULT_NAME(VK_ERROR_FULL_SCREEN_EXCLUSIVE_MODE_LOST_EXT)
#undef FERUN_RESULT_NAME
    default:
        return result < 0 ? "<Unknown Error>" : "<Unknown>";
    }
}

void throwVulkanError(const char* file, int line, const char* function, const std::string& message,
                      std::int32_t result)
{
    const std::chrono::milliseconds pause = getVulkanErrorPause();
    if (pause.count() > 0) {
        std::this_thread::sleep_for(pause);
    }
    throwVulkanErrorNow(file, line, function, message, result);
}

void throwVulkanErrorNow(const char* file, int line, const char* function, const std::string& message,
                         std::int32_t result)
{
    ferun::core::Exception::throwNested(file, line, function,
                                        message + " " + std::to_string(result) + " " + getResultName(result) + ".");
}

void setVulkanErrorPause(std::chrono::milliseconds pause) { errorPauseMilliseconds = pause.count(); }

std::chrono::milliseconds getVulkanErrorPause() { return std::chrono::milliseconds(errorPauseMilliseconds.load()); }

} // namespace ferun::video
