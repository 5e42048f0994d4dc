#pragma once

// The Vulkan handle and flag types that video headers name, without the Vulkan header itself:
// headers that every drawable includes stay light, and only the sources that call Vulkan pay
// for its 17,000 lines. The declarations are the header's own (64-bit handles are pointers to
// incomplete structures), so both may be seen in one translation unit.
#include <cstdint>

typedef std::uint32_t VkFlags;
typedef std::uint64_t VkDeviceSize;
typedef VkFlags VkBufferUsageFlags;
typedef VkFlags VkMemoryPropertyFlags;

typedef struct VkBuffer_T* VkBuffer;
typedef struct VkCommandBuffer_T* VkCommandBuffer;
typedef struct VkCommandPool_T* VkCommandPool;
typedef struct VkDebugUtilsMessengerEXT_T* VkDebugUtilsMessengerEXT;
typedef struct VkDescriptorPool_T* VkDescriptorPool;
typedef struct VkDescriptorSet_T* VkDescriptorSet;
typedef struct VkDevice_T* VkDevice;
typedef struct VkDeviceMemory_T* VkDeviceMemory;
typedef struct VkImage_T* VkImage;
typedef struct VkInstance_T* VkInstance;
typedef struct VkPhysicalDevice_T* VkPhysicalDevice;
typedef struct VkQueue_T* VkQueue;
typedef struct VkQueryPool_T* VkQueryPool;
typedef struct VkSurfaceKHR_T* VkSurfaceKHR;
typedef struct VkSwapchainKHR_T* VkSwapchainKHR;
typedef struct VkSemaphore_T* VkSemaphore;
typedef struct VkFence_T* VkFence;

struct VkPhysicalDeviceMemoryProperties;
struct VkPhysicalDeviceProperties;
struct VkBufferCreateInfo;
struct VkImageCreateInfo;
