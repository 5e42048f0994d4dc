#include "Ferun/Video/Renderer.h"

#include "Ferun/Core/Core.h"
#include "Ferun/Core/EnvironmentManager.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Project.h"
#include "Ferun/Video/DeletionQueue.h"
#include "Ferun/Video/Display.h"
#include "Ferun/Video/MemoryAllocator.h"
#include "Ferun/Video/MemoryBudget.h"
#include "Ferun/Video/PrimaryCommandBuffer.h"
#include "Ferun/Video/TextureManager.h"
#include "Ferun/Video/UniformBufferManager.h"
#include "Ferun/Video/Video.h"
#include "Ferun/Video/VulkanError.h"

#include <vulkan/vulkan_core.h>

#include <algorithm>
#include <cstdio>
#include <tuple>

namespace ferun::video {

namespace {

std::string joined(const std::vector<std::string>& texts)
{
    std::string result;
    for (const std::string& text : texts) {
        if (!result.empty()) {
            result += ", ";
        }
        result += text;
    }
    return result;
}

std::string versionText(std::uint32_t version)
{
    return std::to_string(version >> 22) + "." + std::to_string((version >> 12) & 0x3FFu) + "." +
           std::to_string(version & 0xFFFu);
}

std::string hexText(std::uint32_t value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "%x", value);
    return buffer;
}

std::uint64_t getDeviceLocalMemorySize(const VkPhysicalDeviceMemoryProperties& memoryProperties)
{
    std::uint64_t total = 0;
    for (std::uint32_t heap = 0; heap < memoryProperties.memoryHeapCount; ++heap) {
        if ((memoryProperties.memoryHeaps[heap].flags & VK_MEMORY_HEAP_DEVICE_LOCAL_BIT) != 0) {
            total += memoryProperties.memoryHeaps[heap].size;
        }
    }
    return total;
}

VKAPI_ATTR VkBool32 VKAPI_CALL debugCallback(VkDebugUtilsMessageSeverityFlagBitsEXT severity,
                                             VkDebugUtilsMessageTypeFlagsEXT,
                                             const VkDebugUtilsMessengerCallbackDataEXT* data, void*)
{
    const std::string text = data != nullptr && data->pMessage != nullptr ? data->pMessage : "";
    // Layer reports are logged, never thrown: they arrive on whatever thread made the call.
    if ((severity & VK_DEBUG_UTILS_MESSAGE_SEVERITY_VERBOSE_BIT_EXT) != 0) {
        ferun::core::logger.log("[VK_EXT_debug_utils] Verbose: " + text);
    } else if ((severity & VK_DEBUG_UTILS_MESSAGE_SEVERITY_INFO_BIT_EXT) != 0) {
        ferun::core::logger.log("[VK_EXT_debug_utils] Info: " + text);
    } else if ((severity & VK_DEBUG_UTILS_MESSAGE_SEVERITY_WARNING_BIT_EXT) != 0) {
        FERUN_LOG_WARNING("[VK_EXT_debug_utils] Warning: " + text);
    } else if ((severity & VK_DEBUG_UTILS_MESSAGE_SEVERITY_ERROR_BIT_EXT) != 0) {
        FERUN_LOG_WARNING("[VK_EXT_debug_utils] Error: " + text);
    }
    return VK_FALSE;
}

} // namespace

Renderer::Renderer(Video& video)
    : listeners(std::make_unique<ferun::core::Listeners<RendererListener>>()), video(video)
{
    setAvailableLayers();
}

Renderer::~Renderer()
{
    for (std::unique_ptr<PrimaryCommandBuffer>& commandBuffer : commandBuffers) {
        commandBuffer.reset();
    }
    allocator.reset();
    if (device != VK_NULL_HANDLE) {
        vkDestroyDevice(device, nullptr);
    }
    if (surface != VK_NULL_HANDLE) {
        vkDestroySurfaceKHR(instance, surface, nullptr);
    }
    if (debugMessenger != VK_NULL_HANDLE) {
        const auto destroyMessenger = reinterpret_cast<PFN_vkDestroyDebugUtilsMessengerEXT>(
            vkGetInstanceProcAddr(instance, "vkDestroyDebugUtilsMessengerEXT"));
        if (destroyMessenger != nullptr) {
            destroyMessenger(instance, debugMessenger, nullptr);
        }
    }
    if (instance != VK_NULL_HANDLE) {
        vkDestroyInstance(instance, nullptr);
    }
}

void Renderer::initialize()
{
    if (device != VK_NULL_HANDLE) {
        video.getDisplay().createSurface();
        return;
    }
    checkValidationLayers();
    createInstance();
    setupDebugCallback();
    video.getDisplay().createSurface();
    setPhysicalDevice();
    createDevice();
    createMemoryAllocator();
    video.getTextureManager().initialize();
    video.getUniformBufferManager().initialize();
}

void Renderer::setAvailableLayers()
{
    std::uint32_t count = 0;
    std::vector<VkLayerProperties> layers;
    // The list may grow between the two calls (a layer installed meanwhile): ask until it fits.
    VkResult result = VK_INCOMPLETE;
    while (result == VK_INCOMPLETE) {
        vkEnumerateInstanceLayerProperties(&count, nullptr);
        layers.resize(count);
        result = vkEnumerateInstanceLayerProperties(&count, layers.data());
    }
    layers.resize(result == VK_SUCCESS ? count : 0);
    availableLayers.clear();
    for (const VkLayerProperties& layer : layers) {
        availableLayers.emplace_back(layer.layerName);
    }
    ferun::core::logger.log("Available Vulkan layers: " + joined(availableLayers));
}

void Renderer::checkValidationLayers()
{
    if (validationLayers.empty()) {
        return;
    }
    for (const std::string& layer : validationLayers) {
        if (std::find(availableLayers.begin(), availableLayers.end(), layer) == availableLayers.end()) {
            FERUN_THROW("Validation layer \"" + layer + "\" requested, but not available.");
        }
    }
    ferun::core::logger.log("Enabled Vulkan validation layers: " + joined(validationLayers));
}

void Renderer::createInstance()
{
    ferun::core::logger.log("Creating Vulkan instance ...");
    std::uint32_t version = 0;
    VkResult result = vkEnumerateInstanceVersion(&version);
    if (result != VK_SUCCESS) {
        FERUN_VULKAN_THROW("Failed to enumerate instance version.", result);
    }
    ferun::core::logger.log("Vulkan instance version: " + versionText(version));

    const std::string& projectName = video.getCore().getProject().getName();
    VkApplicationInfo applicationInfo{};
    applicationInfo.sType = VK_STRUCTURE_TYPE_APPLICATION_INFO;
    applicationInfo.pApplicationName = projectName.c_str();
    applicationInfo.applicationVersion = VK_MAKE_VERSION(1, 0, 0);
    applicationInfo.pEngineName = "Ferun Engine";
    applicationInfo.engineVersion = VK_MAKE_VERSION(1, 0, 0);
    applicationInfo.apiVersion = VK_API_VERSION_1_1;

    std::vector<const char*> extensions = video.getDisplay().getRequiredExtensions();
    if (!validationLayers.empty()) {
        extensions.push_back(VK_EXT_DEBUG_UTILS_EXTENSION_NAME);
    }
    std::vector<const char*> layers;
    for (const std::string& layer : validationLayers) {
        layers.push_back(layer.c_str());
    }
    VkInstanceCreateInfo createInfo{};
    createInfo.sType = VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO;
    createInfo.pApplicationInfo = &applicationInfo;
    createInfo.enabledExtensionCount = static_cast<std::uint32_t>(extensions.size());
    createInfo.ppEnabledExtensionNames = extensions.data();
    createInfo.enabledLayerCount = static_cast<std::uint32_t>(layers.size());
    createInfo.ppEnabledLayerNames = layers.data();
    result = vkCreateInstance(&createInfo, nullptr, &instance);
    if (result != VK_SUCCESS) {
        instance = VK_NULL_HANDLE;
        FERUN_VULKAN_THROW("Failed to create Vulkan instance. Please update your graphics driver by visiting your "
                           "graphics card manufacturer's support website.",
                           result);
    }
    ferun::core::logger.log("Vulkan instance created.");
}

void Renderer::setupDebugCallback()
{
    const auto& variables = video.getCore().getEnvironmentManager().getVariables();
    // The loader's own debug output is on: a messenger would report everything twice.
    if (variables.count("VK_LOADER_DEBUG") != 0 || validationLayers.empty()) {
        return;
    }
    VkDebugUtilsMessengerCreateInfoEXT createInfo{};
    createInfo.sType = VK_STRUCTURE_TYPE_DEBUG_UTILS_MESSENGER_CREATE_INFO_EXT;
    createInfo.messageSeverity =
        VK_DEBUG_UTILS_MESSAGE_SEVERITY_VERBOSE_BIT_EXT | VK_DEBUG_UTILS_MESSAGE_SEVERITY_INFO_BIT_EXT |
        VK_DEBUG_UTILS_MESSAGE_SEVERITY_WARNING_BIT_EXT | VK_DEBUG_UTILS_MESSAGE_SEVERITY_ERROR_BIT_EXT;
    createInfo.messageType = VK_DEBUG_UTILS_MESSAGE_TYPE_GENERAL_BIT_EXT |
                             VK_DEBUG_UTILS_MESSAGE_TYPE_VALIDATION_BIT_EXT |
                             VK_DEBUG_UTILS_MESSAGE_TYPE_PERFORMANCE_BIT_EXT;
    createInfo.pfnUserCallback = debugCallback;
    const auto createMessenger = reinterpret_cast<PFN_vkCreateDebugUtilsMessengerEXT>(
        vkGetInstanceProcAddr(instance, "vkCreateDebugUtilsMessengerEXT"));
    const VkResult result = createMessenger != nullptr
                                ? createMessenger(instance, &createInfo, nullptr, &debugMessenger)
                                : VK_ERROR_EXTENSION_NOT_PRESENT;
    if (result != VK_SUCCESS) {
        debugMessenger = VK_NULL_HANDLE;
        FERUN_VULKAN_THROW("Failed to set up debug callback.", result);
    }
}

Renderer::QueueFamilyIndices Renderer::getQueueFamilyIndices(VkPhysicalDevice candidate) const
{
    QueueFamilyIndices indices;
    std::uint32_t count = 0;
    vkGetPhysicalDeviceQueueFamilyProperties(candidate, &count, nullptr);
    std::vector<VkQueueFamilyProperties> families(count);
    vkGetPhysicalDeviceQueueFamilyProperties(candidate, &count, families.data());
    for (std::uint32_t family = 0; family < count; ++family) {
        if (families[family].queueCount > 0 && (families[family].queueFlags & VK_QUEUE_GRAPHICS_BIT) != 0) {
            indices.graphicsFamily = family;
        }
        VkBool32 presentSupport = VK_FALSE;
        const VkResult result = vkGetPhysicalDeviceSurfaceSupportKHR(candidate, family, surface, &presentSupport);
        if (result != VK_SUCCESS) {
            FERUN_VULKAN_THROW("Failed to get physical device surface support.", result);
        }
        if (families[family].queueCount > 0 && presentSupport == VK_TRUE) {
            indices.presentFamily = family;
        }
        if (indices.isComplete()) {
            break;
        }
    }
    return indices;
}

double Renderer::getDeviceScore(std::int32_t deviceType, std::uint64_t deviceLocalBytes)
{
    double score = 0;
    if (deviceType == VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU) {
        score = 2;
    } else if (deviceType == VK_PHYSICAL_DEVICE_TYPE_INTEGRATED_GPU) {
        score = 1;
    }
    const double memory = static_cast<double>(deviceLocalBytes / 1000000) * 0.000001;
    if (memory < 1) {
        score += memory;
    }
    return score;
}

std::size_t Renderer::chooseDevice(const std::vector<Candidate>& candidates, const std::string& preferredUuid,
                                   bool& fromUuid)
{
    fromUuid = false;
    std::size_t chosen = 0;
    for (std::size_t index = 0; index < candidates.size(); ++index) {
        if (candidates[index].uuid == preferredUuid) {
            chosen = index;
            fromUuid = true;
        }
    }
    if (fromUuid) {
        return chosen;
    }
    for (std::size_t index = 1; index < candidates.size(); ++index) {
        const Candidate& best = candidates[chosen];
        const Candidate& next = candidates[index];
        if (std::tie(next.score, next.handle) >= std::tie(best.score, best.handle)) {
            chosen = index;
        }
    }
    return chosen;
}

std::string Renderer::getUuidText(const std::uint8_t* bytes)
{
    std::string text;
    char digits[3];
    for (std::size_t index = 0; index < VK_UUID_SIZE; ++index) {
        if (std::snprintf(digits, sizeof(digits), "%02x", bytes[index]) != 2) {
            FERUN_THROW("");
        }
        text += digits;
    }
    return text;
}

const char* Renderer::getResultName(std::int32_t result) { return video::getResultName(result); }

void Renderer::setPhysicalDevice()
{
    physicalDevice = VK_NULL_HANDLE;
    std::uint32_t count = 0;
    VkResult result = vkEnumeratePhysicalDevices(instance, &count, nullptr);
    if (result != VK_SUCCESS) {
        FERUN_VULKAN_THROW("Failed to enumerate physical devices. No device with Vulkan support detected.", result);
    }
    if (count == 0) {
        FERUN_THROW("No device with Vulkan support detected.");
    }
    std::vector<VkPhysicalDevice> handles(count);
    result = vkEnumeratePhysicalDevices(instance, &count, handles.data());
    if (result != VK_SUCCESS && result != VK_INCOMPLETE) {
        FERUN_VULKAN_THROW("Failed to enumerate physical devices.", result);
    }
    handles.resize(count);
    devices.clear();

    std::vector<Candidate> candidates;
    std::vector<VkPhysicalDevice> candidateHandles;
    std::string logText;
    for (VkPhysicalDevice handle : handles) {
        VkPhysicalDeviceProperties deviceProperties{};
        vkGetPhysicalDeviceProperties(handle, &deviceProperties);
        VkPhysicalDeviceMemoryProperties deviceMemory{};
        vkGetPhysicalDeviceMemoryProperties(handle, &deviceMemory);
        const double score = getDeviceScore(deviceProperties.deviceType, getDeviceLocalMemorySize(deviceMemory));
        const QueueFamilyIndices indices = getQueueFamilyIndices(handle);
        if (!logText.empty()) {
            logText += ", ";
        }
        logText += std::string(deviceProperties.deviceName) + " (score: " +
                   ferun::core::formatDecimal(score, 6, false) +
                   ", graphics: " + (indices.graphicsFamily ? "1" : "0") +
                   ", present: " + (indices.presentFamily ? "1" : "0") + ")";
        if (!indices.isComplete()) {
            continue;
        }
        const std::string uuid = getUuidText(deviceProperties.pipelineCacheUUID);
        candidates.push_back({score, reinterpret_cast<std::uintptr_t>(handle), uuid});
        candidateHandles.push_back(handle);
        devices.push_back({deviceProperties.deviceName, uuid});
    }
    ferun::core::logger.log("Available Vulkan devices: " + logText);
    if (candidates.empty()) {
        FERUN_THROW("No device of graphics and present family detected.");
    }
    bool fromUuid = false;
    // An empty preference is the automatic choice: no device has an empty UUID.
    const std::size_t chosen = chooseDevice(candidates, preferredDeviceUuid, fromUuid);
    physicalDevice = candidateHandles[chosen];
    if (fromUuid) {
        ferun::core::logger.log("Preferred Vulkan device set from UUID in configuration.");
    }

    properties = std::make_unique<VkPhysicalDeviceProperties>();
    vkGetPhysicalDeviceProperties(physicalDevice, properties.get());
    ferun::core::logger.log(std::string("Vulkan device: ") + properties->deviceName);
    ferun::core::logger.log("Vulkan device ID: 0x" + hexText(properties->deviceID));
    ferun::core::logger.log("Vulkan device type: " + std::to_string(properties->deviceType));
    ferun::core::logger.log("Vulkan device vendor ID: 0x" + hexText(properties->vendorID));
    ferun::core::logger.log("Vulkan device driver version: " + std::to_string(properties->driverVersion));
    ferun::core::logger.log("Vulkan device API version: " + versionText(properties->apiVersion));

    memoryProperties = std::make_unique<VkPhysicalDeviceMemoryProperties>();
    vkGetPhysicalDeviceMemoryProperties(physicalDevice, memoryProperties.get());
    const std::uint64_t total = getDeviceLocalMemorySize(*memoryProperties);
    video.getMemoryBudget().setLimit(total);
    ferun::core::logger.log("Detected " + std::to_string(total / 1000000) + " MB of video memory.");
}

void Renderer::createDevice()
{
    ferun::core::logger.log("Creating Vulkan device ...");
    const QueueFamilyIndices indices = getQueueFamilyIndices(physicalDevice);
    std::vector<std::uint32_t> families{indices.graphicsFamily.value(), indices.presentFamily.value()};
    std::sort(families.begin(), families.end());
    families.erase(std::unique(families.begin(), families.end()), families.end());
    const float priority = 1.0f;
    std::vector<VkDeviceQueueCreateInfo> queueInfos;
    for (const std::uint32_t family : families) {
        VkDeviceQueueCreateInfo queueInfo{};
        queueInfo.sType = VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO;
        queueInfo.queueFamilyIndex = family;
        queueInfo.queueCount = 1;
        queueInfo.pQueuePriorities = &priority;
        queueInfos.push_back(queueInfo);
    }
    VkPhysicalDeviceFeatures features{};
    features.samplerAnisotropy = VK_TRUE;
    features.textureCompressionBC = VK_TRUE;
    if (!validationLayers.empty()) {
        // The validation layer's own checks of shaders write from these stages.
        features.vertexPipelineStoresAndAtomics = VK_TRUE;
        features.fragmentStoresAndAtomics = VK_TRUE;
    }
    const char* extension = VK_KHR_SWAPCHAIN_EXTENSION_NAME;
    VkDeviceCreateInfo createInfo{};
    createInfo.sType = VK_STRUCTURE_TYPE_DEVICE_CREATE_INFO;
    createInfo.queueCreateInfoCount = static_cast<std::uint32_t>(queueInfos.size());
    createInfo.pQueueCreateInfos = queueInfos.data();
    createInfo.pEnabledFeatures = &features;
    createInfo.enabledExtensionCount = 1;
    createInfo.ppEnabledExtensionNames = &extension;
    const VkResult result = vkCreateDevice(physicalDevice, &createInfo, nullptr, &device);
    if (result != VK_SUCCESS) {
        device = VK_NULL_HANDLE;
        FERUN_VULKAN_THROW("Failed to create Vulkan device.", result);
    }
    vkGetDeviceQueue(device, indices.graphicsFamily.value(), 0, &graphicsQueue);
    vkGetDeviceQueue(device, indices.presentFamily.value(), 0, &presentQueue);
    ferun::core::logger.log("Vulkan device created.");
}

void Renderer::createMemoryAllocator() { allocator = std::make_unique<MemoryAllocator>(physicalDevice, device); }

void Renderer::releaseSwapChain()
{
    waitForDeviceToIdle();
    if (surface != VK_NULL_HANDLE) {
        vkDestroySurfaceKHR(instance, surface, nullptr);
        surface = VK_NULL_HANDLE;
    }
}

void Renderer::waitForDeviceToIdle()
{
    if (device == VK_NULL_HANDLE) {
        return;
    }
    VkResult result;
    {
        std::lock_guard<std::mutex> lock(queueMutex);
        result = vkDeviceWaitIdle(device);
    }
    if (result != VK_SUCCESS) {
        FERUN_VULKAN_THROW("Failed to wait for device to idle.", result);
    }
}

void Renderer::advanceToNextFrame()
{
    ++frameNumber;
    currentFrame.store((currentFrame.load() + 1) % framesInFlight);
    video.getDeletionQueue().onFrameAdvanced();
    video.getUniformBufferManager().setFrameIndex(currentFrame.load());
}

} // namespace ferun::video
