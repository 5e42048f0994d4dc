#include "Ferun/Video/Renderer.h"

#include "Ferun/Core/Core.h"
#include "Ferun/Core/EnvironmentManager.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Math.h"
#include "Ferun/Core/Project.h"
#include "Ferun/Core/ScopedTimer.h"
#include "Ferun/Video/DeletionQueue.h"
#include "Ferun/Video/Display.h"
#include "Ferun/Video/Framebuffer.h"
#include "Ferun/Video/FramebufferManager.h"
#include "Ferun/Video/MemoryAllocator.h"
#include "Ferun/Video/MemoryBudget.h"
#include "Ferun/Video/Mesh.h"
#include "Ferun/Video/MeshManager.h"
#include "Ferun/Video/Pipeline.h"
#include "Ferun/Video/PipelineManager.h"
#include "Ferun/Video/PrimaryCommandBuffer.h"
#include "Ferun/Video/RenderPass.h"
#include "Ferun/Video/RenderPassManager.h"
#include "Ferun/Video/Shader.h"
#include "Ferun/Video/ShaderManager.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/TextureManager.h"
#include "Ferun/Video/UniformBuffer.h"
#include "Ferun/Video/UniformBufferManager.h"
#include "Ferun/Video/UniformBufferPool.h"
#include "Ferun/Video/Video.h"
#include "Ferun/Video/VulkanError.h"

#include <vulkan/vulkan_core.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>

namespace ferun::video {

using ferun::core::Matrix;
using ferun::core::Vector;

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
    if (device != VK_NULL_HANDLE) {
        destroyPassQueries();
        destroySyncObjects();
        // The images were the swap chain's: their textures never touch them.
        destroySwapChain();
    }
    swapChainTextures.clear();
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
        if (!frameCycle) {
            return;
        }
        createSwapChain();
        createSyncObjects();
        swapChainOutdated = false;
        PrimaryCommandBuffer& commandBuffer = *commandBuffers[currentFrame.load()];
        commandBuffer.reset();
        commandBuffer.begin();
        // The render targets that follow the display take its new size.
        for (Texture* texture : video.getTextureManager().getAll()) {
            FERUN_ASSERT(texture);
            if (texture->isBuilt() && texture->isMatchingDisplayResolution()) {
                texture->build();
            }
        }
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
    if (!frameCycle) {
        return;
    }
    createSwapChain();
    createSyncObjects();
    for (std::unique_ptr<PrimaryCommandBuffer>& commandBuffer : commandBuffers) {
        commandBuffer.reset();
        commandBuffer = std::make_unique<PrimaryCommandBuffer>(video);
        commandBuffer->build();
    }
    uniformBufferPool = &video.getUniformBufferManager().getPool<Uniforms>();
    commandBuffers[currentFrame.load()]->begin();
    const auto loadAndBuild = [](Resource& resource) -> Resource& {
        if (!resource.isLoaded()) {
            resource.load();
        }
        resource.build();
        return resource;
    };
    displayTexture = &static_cast<Texture&>(loadAndBuild(video.getTextureManager().get("Display", true)));
    displayDepthTexture = &static_cast<Texture&>(loadAndBuild(video.getTextureManager().get("DisplayDepth", true)));
    quadMesh = &static_cast<Mesh&>(loadAndBuild(video.getMeshManager().get("QuadTexturedNormalized", true)));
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
    destroySyncObjects();
    destroySwapChain();
    if (surface != VK_NULL_HANDLE) {
        vkDestroySurfaceKHR(instance, surface, nullptr);
        surface = VK_NULL_HANDLE;
    }
}

void Renderer::destroySwapChain()
{
    // The views go with their images; the framebuffers on them are built again with the next
    // swap chain.
    for (std::unique_ptr<Texture>& texture : swapChainTextures) {
        if (texture->getImageView() != VK_NULL_HANDLE) {
            vkDestroyImageView(device, texture->getImageView(), nullptr);
        }
        texture->setImage(VK_NULL_HANDLE, VK_NULL_HANDLE);
    }
    if (swapChain != VK_NULL_HANDLE) {
        vkDestroySwapchainKHR(device, swapChain, nullptr);
        swapChain = VK_NULL_HANDLE;
    }
}

std::uint32_t Renderer::getSwapChainImageCount(std::uint32_t minimumCount, std::uint32_t maximumCount)
{
    std::uint32_t count = std::max(minimumCount, 3u);
    if (maximumCount != 0) {
        count = std::min(count, maximumCount);
    }
    return count;
}

std::int32_t Renderer::getPresentMode(std::int32_t verticalSynchronization, const std::vector<std::int32_t>& offered)
{
    const auto isOffered = [&offered](VkPresentModeKHR mode) {
        return std::find(offered.begin(), offered.end(), static_cast<std::int32_t>(mode)) != offered.end();
    };
    if (verticalSynchronization == 1) {
        return VK_PRESENT_MODE_FIFO_KHR;
    }
    if (verticalSynchronization == -1) {
        return isOffered(VK_PRESENT_MODE_FIFO_RELAXED_KHR) ? VK_PRESENT_MODE_FIFO_RELAXED_KHR : VK_PRESENT_MODE_FIFO_KHR;
    }
    if (isOffered(VK_PRESENT_MODE_IMMEDIATE_KHR)) {
        return VK_PRESENT_MODE_IMMEDIATE_KHR;
    }
    return isOffered(VK_PRESENT_MODE_MAILBOX_KHR) ? VK_PRESENT_MODE_MAILBOX_KHR : VK_PRESENT_MODE_FIFO_KHR;
}

Renderer::SurfaceFormat Renderer::getSwapChainSurfaceFormat(const std::vector<SurfaceFormat>& availableFormats)
{
    FERUN_ASSERT(!availableFormats.empty());
    for (const SurfaceFormat& format : availableFormats) {
        if (format.format == VK_FORMAT_B8G8R8A8_UNORM && format.colorSpace == VK_COLOR_SPACE_SRGB_NONLINEAR_KHR) {
            return format;
        }
    }
    return availableFormats.front();
}

std::array<std::uint32_t, 2> Renderer::getSwapChainExtent(const std::array<std::uint32_t, 2>& current,
                                                         const std::array<float, 2>& window,
                                                         const std::array<std::uint32_t, 2>& minimum,
                                                         const std::array<std::uint32_t, 2>& maximum)
{
    if (current[0] != 0xFFFFFFFFu) {
        return current;
    }
    std::array<std::uint32_t, 2> extent{};
    for (std::size_t side = 0; side < 2; ++side) {
        // A window side below 0 or beyond the range counts as 0: the minimum takes over.
        const float size = window[side];
        const std::uint32_t wanted =
            size >= 0 && size < 4294967296.0f ? static_cast<std::uint32_t>(size) : 0u;
        extent[side] = std::max(std::min(wanted, maximum[side]), minimum[side]);
    }
    return extent;
}

void Renderer::createSwapChain()
{
    ++swapChainGeneration;
    VkSurfaceCapabilitiesKHR capabilities{};
    VkResult result = vkGetPhysicalDeviceSurfaceCapabilitiesKHR(physicalDevice, surface, &capabilities);
    if (result != VK_SUCCESS) {
        FERUN_VULKAN_THROW("Failed to get physical device surface capabilities.", result);
    }
    std::uint32_t count = 0;
    result = vkGetPhysicalDeviceSurfaceFormatsKHR(physicalDevice, surface, &count, nullptr);
    std::vector<VkSurfaceFormatKHR> formats(count);
    if (result == VK_SUCCESS) {
        result = vkGetPhysicalDeviceSurfaceFormatsKHR(physicalDevice, surface, &count, formats.data());
    }
    if (result != VK_SUCCESS && result != VK_INCOMPLETE) {
        FERUN_VULKAN_THROW("Failed to get physical device surface formats.", result);
    }
    formats.resize(count);
    result = vkGetPhysicalDeviceSurfacePresentModesKHR(physicalDevice, surface, &count, nullptr);
    std::vector<VkPresentModeKHR> modes(count);
    if (result == VK_SUCCESS) {
        result = vkGetPhysicalDeviceSurfacePresentModesKHR(physicalDevice, surface, &count, modes.data());
    }
    if (result != VK_SUCCESS && result != VK_INCOMPLETE) {
        FERUN_VULKAN_THROW("Failed to get physical device surface present modes.", result);
    }
    modes.resize(count);

    std::vector<SurfaceFormat> offeredFormats;
    for (const VkSurfaceFormatKHR& format : formats) {
        offeredFormats.push_back({format.format, format.colorSpace});
    }
    const SurfaceFormat format = getSwapChainSurfaceFormat(offeredFormats);
    std::vector<std::int32_t> offeredModes(modes.begin(), modes.end());
    presentMode = getPresentMode(video.getDisplay().getVerticalSynchronization(), offeredModes);
    const Display::Resolution& window = video.getDisplay().getWindowSize();
    const std::array<std::uint32_t, 2> extent = getSwapChainExtent(
        {capabilities.currentExtent.width, capabilities.currentExtent.height}, {window.x, window.y},
        {capabilities.minImageExtent.width, capabilities.minImageExtent.height},
        {capabilities.maxImageExtent.width, capabilities.maxImageExtent.height});

    const QueueFamilyIndices indices = getQueueFamilyIndices(physicalDevice);
    const std::uint32_t families[] = {indices.graphicsFamily.value(), indices.presentFamily.value()};
    VkSwapchainCreateInfoKHR info{};
    info.sType = VK_STRUCTURE_TYPE_SWAPCHAIN_CREATE_INFO_KHR;
    info.surface = surface;
    info.minImageCount = getSwapChainImageCount(capabilities.minImageCount, capabilities.maxImageCount);
    info.imageFormat = static_cast<VkFormat>(format.format);
    info.imageColorSpace = static_cast<VkColorSpaceKHR>(format.colorSpace);
    info.imageExtent = {extent[0], extent[1]};
    info.imageArrayLayers = 1;
    info.imageUsage = VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT;
    // Neutral picture settings change nothing: the picture is then copied onto the image
    // instead of drawn through the composite, where the surface and both formats allow it.
    VkFormatProperties sourceFeatures{};
    VkFormatProperties targetFeatures{};
    vkGetPhysicalDeviceFormatProperties(physicalDevice, VK_FORMAT_R8G8B8A8_UNORM, &sourceFeatures);
    vkGetPhysicalDeviceFormatProperties(physicalDevice, static_cast<VkFormat>(format.format), &targetFeatures);
    displayCopyable = (capabilities.supportedUsageFlags & VK_IMAGE_USAGE_TRANSFER_DST_BIT) != 0 &&
                      (format.format == VK_FORMAT_B8G8R8A8_UNORM || format.format == VK_FORMAT_R8G8B8A8_UNORM) &&
                      (sourceFeatures.optimalTilingFeatures & VK_FORMAT_FEATURE_BLIT_SRC_BIT) != 0 &&
                      (targetFeatures.optimalTilingFeatures & VK_FORMAT_FEATURE_BLIT_DST_BIT) != 0;
    if (displayCopyable) {
        info.imageUsage |= VK_IMAGE_USAGE_TRANSFER_DST_BIT;
    }
    if (families[0] == families[1]) {
        info.imageSharingMode = VK_SHARING_MODE_EXCLUSIVE;
    } else {
        info.imageSharingMode = VK_SHARING_MODE_CONCURRENT;
        info.queueFamilyIndexCount = 2;
        info.pQueueFamilyIndices = families;
    }
    info.preTransform = capabilities.currentTransform;
    info.compositeAlpha = VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR;
    info.presentMode = static_cast<VkPresentModeKHR>(presentMode);
    info.clipped = VK_TRUE;
    result = vkCreateSwapchainKHR(device, &info, nullptr, &swapChain);
    if (result != VK_SUCCESS) {
        swapChain = VK_NULL_HANDLE;
        FERUN_VULKAN_THROW("Failed to create swap chain.", result);
    }
    swapChainImageFormat = format.format;
    swapChainWidth = extent[0];
    swapChainHeight = extent[1];

    result = vkGetSwapchainImagesKHR(device, swapChain, &count, nullptr);
    std::vector<VkImage> images(count);
    if (result == VK_SUCCESS) {
        result = vkGetSwapchainImagesKHR(device, swapChain, &count, images.data());
    }
    if (result != VK_SUCCESS && result != VK_INCOMPLETE) {
        FERUN_VULKAN_THROW("Failed to get swap chain images.", result);
    }
    images.resize(count);
    imageCount = images.size();
    ferun::core::logger.log("Swap chain: " + std::to_string(extent[0]) + "x" + std::to_string(extent[1]) + ", " +
                            std::to_string(imageCount) + " images, present mode " + std::to_string(presentMode));

    while (swapChainTextures.size() < images.size()) {
        swapChainTextures.push_back(std::make_unique<Texture>(
            video, "SwapChain" + std::to_string(swapChainTextures.size()), ferun::core::Vector(0, 0, 0, 1),
            static_cast<TextureFormat>(swapChainImageFormat)));
    }
    for (std::size_t index = 0; index < images.size(); ++index) {
        Texture& texture = *swapChainTextures[index];
        texture.setSize(ferun::core::Vector(static_cast<float>(extent[0]), static_cast<float>(extent[1]), 0, 1));
        VkImageViewCreateInfo viewInfo{};
        viewInfo.sType = VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO;
        viewInfo.image = images[index];
        viewInfo.viewType = VK_IMAGE_VIEW_TYPE_2D;
        viewInfo.format = static_cast<VkFormat>(swapChainImageFormat);
        viewInfo.subresourceRange.aspectMask = VK_IMAGE_ASPECT_COLOR_BIT;
        viewInfo.subresourceRange.levelCount = 1;
        viewInfo.subresourceRange.layerCount = 1;
        VkImageView view = VK_NULL_HANDLE;
        result = vkCreateImageView(device, &viewInfo, nullptr, &view);
        if (result != VK_SUCCESS) {
            FERUN_VULKAN_THROW("Failed to create image view.", result);
        }
        texture.setImage(images[index], view);
    }

    if (swapChainRenderPass != nullptr) {
        for (std::size_t index = 0; index < swapChainFramebuffers.size(); ++index) {
            if (index < imageCount) {
                swapChainFramebuffers[index]->build();
            } else {
                swapChainFramebuffers[index]->release();
            }
        }
        createSwapChainFramebuffers();
        return;
    }
    auto pass = std::make_unique<RenderPass>(video, "SwapChain", std::filesystem::path());
    swapChainRenderPass = pass.get();
    video.getRenderPassManager().add(std::move(pass));
    swapChainRenderPass->setAttachments({{true, static_cast<TextureFormat>(swapChainImageFormat)}});
    swapChainRenderPass->setPresenting(true);
    swapChainRenderPass->build();
    createSwapChainFramebuffers();
    createCompositePipeline();
}

void Renderer::createSwapChainFramebuffers()
{
    // Only the images this swap chain has: a texture left from a larger one has no image now.
    while (swapChainFramebuffers.size() < imageCount) {
        const std::size_t index = swapChainFramebuffers.size();
        auto framebuffer =
            std::make_unique<Framebuffer>(video, "SwapChain" + std::to_string(index), std::filesystem::path());
        Framebuffer* made = framebuffer.get();
        video.getFramebufferManager().add(std::move(framebuffer));
        made->setAttachments({swapChainTextures[index].get()});
        made->setRenderPass(swapChainRenderPass);
        made->build();
        swapChainFramebuffers.push_back(made);
    }
}

void Renderer::createCompositePipeline()
{
    ShaderManager& shaders = video.getShaderManager();
    for (const char* name : {"Vertex/GUI", "Fragment/TexturedCompositeCorrected"}) {
        Shader& shader = shaders.get(name, true);
        if (!shader.isLoaded()) {
            shader.load();
        }
        shader.build();
    }
    auto pipeline = std::make_unique<Pipeline>(video, "", std::filesystem::path());
    compositePipeline = pipeline.get();
    video.getPipelineManager().add(std::move(pipeline));
    compositePipeline->setBindings({{PipelineBinding::VERTEX_UNIFORM_BUFFER, PipelineBinding::FRAGMENT_UNIFORM_BUFFER},
                                    {PipelineBinding::TEXTURE_2D}});
    compositePipeline->vertexShader = &shaders.get("Vertex/GUI", true);
    compositePipeline->fragmentShader = &shaders.get("Fragment/TexturedCompositeCorrected", true);
    compositePipeline->renderPass = swapChainRenderPass;
    compositePipeline->setVertexLayout({2, 2});
    // One quad over the whole image, y growing downwards: whichever way it winds, it is drawn.
    compositePipeline->cullMode = 0;
    compositePipeline->depthTest = false;
    compositePipeline->depthWrite = false;
    compositePipeline->build();
}

void Renderer::createSyncObjects()
{
    VkSemaphoreCreateInfo semaphoreInfo{};
    semaphoreInfo.sType = VK_STRUCTURE_TYPE_SEMAPHORE_CREATE_INFO;
    for (auto* semaphores : {&imageAvailableSemaphores, &renderFinishedSemaphores}) {
        for (VkSemaphore& semaphore : *semaphores) {
            const VkResult result = vkCreateSemaphore(device, &semaphoreInfo, nullptr, &semaphore);
            if (result != VK_SUCCESS) {
                semaphore = VK_NULL_HANDLE;
                FERUN_VULKAN_THROW("Failed to create semaphore.", result);
            }
        }
    }
    VkFenceCreateInfo fenceInfo{};
    fenceInfo.sType = VK_STRUCTURE_TYPE_FENCE_CREATE_INFO;
    fenceInfo.flags = VK_FENCE_CREATE_SIGNALED_BIT;
    for (VkFence& fence : inFlightFences) {
        const VkResult result = vkCreateFence(device, &fenceInfo, nullptr, &fence);
        if (result != VK_SUCCESS) {
            fence = VK_NULL_HANDLE;
            FERUN_VULKAN_THROW("Failed to create fence.", result);
        }
    }
    // The frame being recorded submits with its fence: it must be unsignalled.
    const VkResult result = vkResetFences(device, 1, &inFlightFences[currentFrame.load()]);
    if (result != VK_SUCCESS) {
        FERUN_VULKAN_THROW("Failed to reset fence.", result);
    }
}

void Renderer::destroySyncObjects()
{
    for (auto* semaphores : {&renderFinishedSemaphores, &imageAvailableSemaphores}) {
        for (VkSemaphore& semaphore : *semaphores) {
            if (semaphore != VK_NULL_HANDLE) {
                vkDestroySemaphore(device, semaphore, nullptr);
                semaphore = VK_NULL_HANDLE;
            }
        }
    }
    for (VkFence& fence : inFlightFences) {
        if (fence != VK_NULL_HANDLE) {
            vkDestroyFence(device, fence, nullptr);
            fence = VK_NULL_HANDLE;
        }
    }
}

void Renderer::submitFrame()
{
    ferun::core::ScopedTimer timer("Renderer::submitFrame", 0.1, slowFrameLog);
    FERUN_ASSERT_MSG(frameCycle && swapChain != VK_NULL_HANDLE, "The renderer has no swap chain to submit to.");
    if (swapChainOutdated) {
        ferun::core::logger.log("Recreating swap chain ...");
        waitForDeviceToIdle();
        destroySyncObjects();
        destroySwapChain();
        vkDestroySurfaceKHR(instance, surface, nullptr);
        surface = VK_NULL_HANDLE;
        video.getDisplay().createSurface();
        createSwapChain();
        createSyncObjects();
        swapChainOutdated = false;
    }
    acquireNextImage();
    submitCommands();
    if (!swapChainOutdated) {
        presentImage();
    }
    advanceToNextFrame();
    listeners->send(RendererFrameSubmitted(*this));
}

void Renderer::acquireNextImage()
{
    imageAcquired = false;
    const VkResult result = vkAcquireNextImageKHR(device, swapChain, 10000000000ull,
                                                  imageAvailableSemaphores[currentFrame.load()], VK_NULL_HANDLE,
                                                  &imageIndex);
    if (result == VK_SUBOPTIMAL_KHR || result == VK_ERROR_OUT_OF_DATE_KHR) {
        swapChainOutdated = true;
        // A suboptimal image is acquired and its semaphore will be signalled: the submission
        // still waits for it, so nothing is left pending when the swap chain goes.
        acquireSignalled = result == VK_SUBOPTIMAL_KHR;
        return;
    }
    if (result != VK_SUCCESS) {
        throwVulkanErrorNow(__FILE__, __LINE__, __PRETTY_FUNCTION__, "Failed to acquire next image.", result);
    }
    acquireSignalled = true;
    recordComposite(*commandBuffers[currentFrame.load()]);
    imageAcquired = true;
}

bool Renderer::isCompositeNeutral() const
{
    const Display& display = video.getDisplay();
    return display.getBrightness() == 0.5f && display.getContrast() == 0.5f && display.getGamma() == 0.5f;
}

bool Renderer::isDisplayCopied() const
{
    return displayCopyable && displayTexture != nullptr && displayTexture->isBuilt() &&
           displayTexture->getFormat() == TextureFormat::R8G8B8A8Unorm &&
           displayTexture->getImageWidth() == swapChainWidth && displayTexture->getImageHeight() == swapChainHeight &&
           isCompositeNeutral();
}

void Renderer::recordDisplayCopy(PrimaryCommandBuffer& commandBuffer)
{
    displayTexture->markUsed(commandBuffer);
    const VkCommandBuffer handle = commandBuffer.getHandle();
    std::array<VkImageMemoryBarrier, 2> barriers{};
    for (VkImageMemoryBarrier& barrier : barriers) {
        barrier.sType = VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER;
        barrier.srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
        barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
        barrier.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
    }
    // The picture as the frame's passes left it, ready to be sampled; the acquired image's old
    // content is not kept. The acquisition's semaphore is waited for at the colour output stage.
    barriers[0].image = displayTexture->getImage();
    barriers[0].srcAccessMask = VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT;
    barriers[0].dstAccessMask = VK_ACCESS_TRANSFER_READ_BIT;
    barriers[0].oldLayout = VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL;
    barriers[0].newLayout = VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL;
    barriers[1].image = swapChainTextures[imageIndex]->getImage();
    barriers[1].srcAccessMask = 0;
    barriers[1].dstAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT;
    barriers[1].oldLayout = VK_IMAGE_LAYOUT_UNDEFINED;
    barriers[1].newLayout = VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL;
    vkCmdPipelineBarrier(handle, VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT, 0, 0,
                         nullptr, 0, nullptr, static_cast<std::uint32_t>(barriers.size()), barriers.data());
    // Texel for texel (the sizes are equal), converting only the channels' order.
    VkImageBlit region{};
    region.srcSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
    region.dstSubresource = region.srcSubresource;
    region.srcOffsets[1] = {static_cast<std::int32_t>(swapChainWidth), static_cast<std::int32_t>(swapChainHeight), 1};
    region.dstOffsets[1] = region.srcOffsets[1];
    vkCmdBlitImage(handle, barriers[0].image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, barriers[1].image,
                   VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1, &region, VK_FILTER_NEAREST);
    // The picture goes back to being sampled and drawn into, the image on to the presentation.
    barriers[0].srcAccessMask = VK_ACCESS_TRANSFER_READ_BIT;
    barriers[0].dstAccessMask = VK_ACCESS_SHADER_READ_BIT | VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT;
    barriers[0].oldLayout = VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL;
    barriers[0].newLayout = VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL;
    barriers[1].srcAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT;
    barriers[1].dstAccessMask = 0;
    barriers[1].oldLayout = VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL;
    barriers[1].newLayout = VK_IMAGE_LAYOUT_PRESENT_SRC_KHR;
    vkCmdPipelineBarrier(handle, VK_PIPELINE_STAGE_TRANSFER_BIT,
                         VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT | VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT |
                             VK_PIPELINE_STAGE_BOTTOM_OF_PIPE_BIT,
                         0, 0, nullptr, 0, nullptr, static_cast<std::uint32_t>(barriers.size()), barriers.data());
}

void Renderer::recordComposite(PrimaryCommandBuffer& commandBuffer)
{
    if (isDisplayCopied()) {
        if (passTiming) {
            onPassBegun(commandBuffer, "DisplayCopy");
        }
        recordDisplayCopy(commandBuffer);
        if (passTiming) {
            onPassEnded(commandBuffer);
        }
        return;
    }
    quadMesh->markUsed(commandBuffer);
    swapChainRenderPass->begin({{0, 0, 0, 1}, commandBuffer, 0, *swapChainFramebuffers[imageIndex]});
    compositePipeline->bind(commandBuffer);
    displayTexture->markUsed(commandBuffer);
    displayTexture->bind(commandBuffer);
    UniformBuffer& uniformBuffer = uniformBufferPool->acquire();
    const Display& display = video.getDisplay();
    const Display::Resolution& viewport = display.getViewportSize();
    Uniforms uniforms;
    uniforms.transformation = getOrthographicProjection(0, viewport.x, viewport.y, 0, -1, 1) *
                              ferun::core::Math::getScalingMatrix(viewport);
    uniforms.brightness = display.getBrightness();
    uniforms.contrast = display.getContrast();
    uniforms.gamma = display.getGamma();
    uniformBuffer.update(uniforms);
    uniformBuffer.bind(commandBuffer);
    quadMesh->bind(commandBuffer);
    quadMesh->draw(commandBuffer);
    swapChainRenderPass->end(commandBuffer);
}

void Renderer::submitCommands()
{
    const std::uint32_t frame = currentFrame.load();
    PrimaryCommandBuffer& commandBuffer = *commandBuffers[frame];
    commandBuffer.end();
    const VkCommandBuffer handle = commandBuffer.getHandle();
    const VkPipelineStageFlags waitStage = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
    VkSubmitInfo info{};
    info.sType = VK_STRUCTURE_TYPE_SUBMIT_INFO;
    // After a failed acquisition the semaphore will never be signalled and nothing is
    // presented: the frame's work is submitted on its own, and its fence still tells when it
    // is done.
    if (acquireSignalled) {
        info.waitSemaphoreCount = 1;
        info.pWaitSemaphores = &imageAvailableSemaphores[frame];
        info.pWaitDstStageMask = &waitStage;
    }
    info.commandBufferCount = 1;
    info.pCommandBuffers = &handle;
    if (imageAcquired) {
        info.signalSemaphoreCount = 1;
        info.pSignalSemaphores = &renderFinishedSemaphores[frame];
    }
    VkResult result;
    {
        std::lock_guard<std::mutex> lock(queueMutex);
        result = vkQueueSubmit(graphicsQueue, 1, &info, inFlightFences[frame]);
    }
    acquireSignalled = false;
    if (result != VK_SUCCESS) {
        FERUN_VULKAN_THROW("Failed to submit to queue.", result);
    }
}

void Renderer::presentImage()
{
    const std::uint32_t frame = currentFrame.load();
    VkPresentInfoKHR info{};
    info.sType = VK_STRUCTURE_TYPE_PRESENT_INFO_KHR;
    info.waitSemaphoreCount = 1;
    info.pWaitSemaphores = &renderFinishedSemaphores[frame];
    info.swapchainCount = 1;
    info.pSwapchains = &swapChain;
    info.pImageIndices = &imageIndex;
    VkResult result;
    {
        std::lock_guard<std::mutex> lock(queueMutex);
        result = vkQueuePresentKHR(presentQueue, &info);
    }
    if (result == VK_SUBOPTIMAL_KHR || result == VK_ERROR_OUT_OF_DATE_KHR) {
        swapChainOutdated = true;
    } else if (result != VK_SUCCESS) {
        throwVulkanErrorNow(__FILE__, __LINE__, __PRETTY_FUNCTION__, "Failed to present queue.", result);
    }
}

Matrix Renderer::getOrthographicProjection(float left, float right, float bottom, float top, float near, float far)
{
    Matrix matrix(std::array<float, 16>{});
    matrix[0] = 2 / (right - left);
    matrix[5] = 2 / (bottom - top);
    matrix[10] = 1 / (far - near);
    matrix[12] = (left + right) / (left - right);
    matrix[13] = (bottom + top) / (top - bottom);
    matrix[14] = far / (far - near);
    matrix[15] = 1;
    return matrix;
}

float Renderer::getMaxSamplerAnisotropy() const
{
    // A software device's anisotropic filter reads every texel in the box around a pixel's
    // footprint, however far the footprint stretches (the sampler's maximum only picks the mip
    // level): one pixel on a sliver of a triangle (a face nearly edge-on, a quad shrunk almost to
    // nothing) reads hundreds of millions of texels, and a frame waits seconds to minutes for the
    // one drawing thread that has its tile. Such a device filters isotropically.
    if (properties->deviceType == VK_PHYSICAL_DEVICE_TYPE_CPU) {
        return 1.0f;
    }
    return properties->limits.maxSamplerAnisotropy;
}

Matrix Renderer::getPerspectiveProjection(float left, float right, float bottom, float top, float near, float far)
{
    Matrix matrix(std::array<float, 16>{});
    matrix[0] = 2 * near / (right - left);
    matrix[5] = 2 * near / (bottom - top);
    matrix[8] = (left + right) / (right - left);
    matrix[9] = (bottom + top) / (bottom - top);
    matrix[10] = near / (far - near);
    matrix[11] = -1;
    matrix[14] = near * far / (far - near);
    return matrix;
}

Matrix Renderer::getViewMatrix(const Vector& eye, const Vector& target, const Vector& up)
{
    const auto normalized = [](const Vector& vector) {
        const float length = std::sqrt(vector.x * vector.x + vector.y * vector.y + vector.z * vector.z);
        return Vector(vector.x / length, vector.y / length, vector.z / length, 0);
    };
    const auto cross = [](const Vector& a, const Vector& b) {
        return Vector(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0);
    };
    const Vector forward = normalized(Vector(target.x - eye.x, target.y - eye.y, target.z - eye.z, 0));
    const Vector side = normalized(cross(forward, up));
    const Vector upward = normalized(cross(forward, Vector(-side.x, -side.y, -side.z, 0)));
    Matrix rotation;
    const Vector rows[] = {side, upward, Vector(-forward.x, -forward.y, -forward.z, 0)};
    for (int row = 0; row < 3; ++row) {
        rotation[row] = rows[row].x;
        rotation[4 + row] = rows[row].y;
        rotation[8 + row] = rows[row].z;
    }
    return rotation * ferun::core::Math::getTranslationMatrix(Vector(-eye.x, -eye.y, -eye.z, 1));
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

void Renderer::waitForFence(VkFence fence, const char* failure)
{
    // Ten-second slices, twelve of them: a device that has not finished in two minutes is hung.
    constexpr std::uint64_t slice = 10'000'000'000ull;
    constexpr int slices = 12;
    VkResult result = VK_TIMEOUT;
    for (int waited = 0; waited < slices; ++waited) {
        result = vkWaitForFences(device, 1, &fence, VK_TRUE, slice);
        if (result != VK_TIMEOUT) {
            break;
        }
        FERUN_LOG_WARNING("The GPU has not finished its work after " + std::to_string((waited + 1) * 10) +
                          " s; still waiting.");
    }
    if (result != VK_SUCCESS) {
        FERUN_VULKAN_THROW(failure, result);
    }
}

void Renderer::advanceToNextFrame()
{
    ++frameNumber;
    const std::uint32_t frame = (currentFrame.load() + 1) % framesInFlight;
    currentFrame.exchange(frame);
    if (frameCycle && inFlightFences[frame] != VK_NULL_HANDLE) {
        waitForFence(inFlightFences[frame], "Failed to wait for fence.");
        collectPassTimings(frame);
        const VkResult result = vkResetFences(device, 1, &inFlightFences[frame]);
        if (result != VK_SUCCESS) {
            FERUN_VULKAN_THROW("Failed to reset fence.", result);
        }
        commandBuffers[frame]->reset();
        commandBuffers[frame]->begin();
    }
    video.getUniformBufferManager().setFrameIndex(frame);
    video.getDeletionQueue().onFrameAdvanced();
    video.getMemoryBudget().evictForFrame();
}

void Renderer::onPassBegun(CommandBuffer& commandBuffer, const std::string& name)
{
    const std::uint32_t frame = currentFrame.load();
    if (!passTiming || !frameCycle || &commandBuffer != commandBuffers[frame].get()) {
        return;
    }
    PassQueries& queries = passQueries[frame];
    if (queries.pool == VK_NULL_HANDLE) {
        VkQueryPoolCreateInfo info{};
        info.sType = VK_STRUCTURE_TYPE_QUERY_POOL_CREATE_INFO;
        info.queryType = VK_QUERY_TYPE_TIMESTAMP;
        info.queryCount = 2 * maxTimedPasses;
        const VkResult result = vkCreateQueryPool(device, &info, nullptr, &queries.pool);
        if (result != VK_SUCCESS) {
            queries.pool = VK_NULL_HANDLE;
            FERUN_VULKAN_THROW("Failed to create query pool.", result);
        }
    }
    // Outside any pass, before the first stamp of this recording.
    if (!queries.reset) {
        vkCmdResetQueryPool(commandBuffer.getHandle(), queries.pool, 0, 2 * maxTimedPasses);
        queries.reset = true;
    }
    const auto index = static_cast<std::uint32_t>(queries.names.size());
    queries.names.push_back(name);
    if (index < maxTimedPasses) {
        vkCmdWriteTimestamp(commandBuffer.getHandle(), VK_PIPELINE_STAGE_TOP_OF_PIPE_BIT, queries.pool, 2 * index);
        queries.open = index + 1;
    }
}

void Renderer::onPassEnded(CommandBuffer& commandBuffer)
{
    const std::uint32_t frame = currentFrame.load();
    PassQueries& queries = passQueries[frame];
    if (queries.open == 0 || &commandBuffer != commandBuffers[frame].get()) {
        return;
    }
    vkCmdWriteTimestamp(commandBuffer.getHandle(), VK_PIPELINE_STAGE_BOTTOM_OF_PIPE_BIT, queries.pool,
                        2 * (queries.open - 1) + 1);
    queries.open = 0;
}

void Renderer::collectPassTimings(std::uint32_t frame)
{
    PassQueries& queries = passQueries[frame];
    if (!queries.reset) {
        // A frame without a timed pass.
        passTimings.clear();
        return;
    }
    const auto timed = std::min<std::uint32_t>(static_cast<std::uint32_t>(queries.names.size()), maxTimedPasses);
    std::vector<std::uint64_t> stamps(2 * static_cast<std::size_t>(timed));
    // A pass that was begun but never ended (a recording abandoned by an exception) has no
    // second stamp: the results are taken only when all are there.
    const VkResult result =
        timed == 0 ? VK_SUCCESS
                   : vkGetQueryPoolResults(device, queries.pool, 0, 2 * timed, stamps.size() * sizeof(std::uint64_t),
                                           stamps.data(), sizeof(std::uint64_t), VK_QUERY_RESULT_64_BIT);
    passTimings.clear();
    const double period = properties != nullptr ? static_cast<double>(properties->limits.timestampPeriod) : 1.0;
    for (std::size_t index = 0; index < queries.names.size(); ++index) {
        PassTiming timing{std::move(queries.names[index]), 0};
        if (result == VK_SUCCESS && index < timed && stamps[2 * index + 1] >= stamps[2 * index]) {
            timing.seconds = static_cast<double>(stamps[2 * index + 1] - stamps[2 * index]) * period * 1e-9;
        }
        passTimings.push_back(std::move(timing));
    }
    queries.names.clear();
    queries.open = 0;
    queries.reset = false;
}

void Renderer::destroyPassQueries()
{
    for (PassQueries& queries : passQueries) {
        if (queries.pool != VK_NULL_HANDLE) {
            vkDestroyQueryPool(device, queries.pool, nullptr);
            queries.pool = VK_NULL_HANDLE;
        }
        queries.names.clear();
        queries.open = 0;
        queries.reset = false;
    }
}

} // namespace ferun::video
