#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace ferun::video {

// The enumerant name of a Vulkan result as the Vulkan headers spell it; "<Unknown Error>" for
// other negative values and "<Unknown>" for other non-negative ones.
const char* getResultName(std::int32_t result);

// Every failing Vulkan call of the video system ends here: the thread waits (3 seconds unless
// changed; the player sees the frozen window before the crash report rather than a flash),
// then throws the engine exception "<message> <result> <name>.".
[[noreturn]] void throwVulkanError(const char* file, int line, const char* function, const std::string& message,
                                   std::int32_t result);

// The same without the wait: acquisition and presentation fail at once.
[[noreturn]] void throwVulkanErrorNow(const char* file, int line, const char* function, const std::string& message,
                                      std::int32_t result);

// The wait before such a throw. Tests set it to zero; nothing else should change it.
void setVulkanErrorPause(std::chrono::milliseconds pause);
std::chrono::milliseconds getVulkanErrorPause();

} // namespace ferun::video

#define FERUN_VULKAN_THROW(message, result)                                                                    \
    ::ferun::video::throwVulkanError(__FILE__, __LINE__, __PRETTY_FUNCTION__, (message),                       \
                                     static_cast<std::int32_t>(result))
