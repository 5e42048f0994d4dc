#pragma once

#include "Ferun/Core/Listeners.h"
#include "Ferun/Video/RendererListener.h"
#include "Ferun/Video/VulkanForward.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace ferun::video {

class MemoryAllocator;
class PrimaryCommandBuffer;
class Video;

// The one Vulkan renderer of the video system: instance and layers, debug messenger, the
// chosen physical device, the logical device with its graphics and present queues, and the
// GPU memory allocator. The display creates the window surface into it and calls initialize
// after every window it makes. Every failing Vulkan call throws the engine exception after
// the renderer's pause (VulkanError.h); nothing retries and nothing falls back.
class Renderer {
public:
    // Frames in flight: a constant of the renderer, not a setting.
    static constexpr std::uint32_t framesInFlight = 2;

    // A suitable physical device as the video settings list it.
    struct Device {
        std::string name;
        // The pipeline-cache UUID as 32 lower-case hexadecimal digits ("Video/Device").
        std::string uuid;
    };

    struct QueueFamilyIndices {
        std::optional<std::uint32_t> graphicsFamily;
        std::optional<std::uint32_t> presentFamily;
        bool isComplete() const { return graphicsFamily.has_value() && presentFamily.has_value(); }
    };

    // A device with both queue families, for the choice among them.
    struct Candidate {
        double score = 0;
        std::uintptr_t handle = 0;
        std::string uuid;
    };

    // Lists the instance layers; no Vulkan object exists yet.
    explicit Renderer(Video& video);
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    // Command buffers, allocator, device, surface, messenger, instance; each only if made.
    ~Renderer();

    // After every window the display creates: the first time the whole bring-up (layers,
    // instance, messenger, surface, device, allocator), later the surface again.
    void initialize();

    void setAvailableLayers();
    void checkValidationLayers();
    void createInstance();
    void setupDebugCallback();
    void setPhysicalDevice();
    void createDevice();
    void createMemoryAllocator();

    QueueFamilyIndices getQueueFamilyIndices(VkPhysicalDevice candidate) const;
    // Waits for the device, then destroys the surface; the next initialize makes it again.
    void releaseSwapChain();
    // Takes the queue mutex and waits until the device has no work; nothing without a device.
    void waitForDeviceToIdle();
    // Moves to the other frame slot: the frame number grows by one, the slot index flips, and
    // the deletion queue hands over what the finished frame of that slot released.
    void advanceToNextFrame();

    // 2 for a discrete GPU, 1 for an integrated one, 0 otherwise, plus the device-local memory
    // in millions of megabytes while that is below 1, so memory only orders devices of a type.
    static double getDeviceScore(std::int32_t deviceType, std::uint64_t deviceLocalBytes);
    // The index of the device to use: the last one whose UUID is the preferred one, else the
    // highest score, equal scores going to the greater handle. fromUuid tells which rule chose.
    static std::size_t chooseDevice(const std::vector<Candidate>& candidates, const std::string& preferredUuid,
                                    bool& fromUuid);
    static std::string getUuidText(const std::uint8_t* bytes);
    static const char* getResultName(std::int32_t result);

    // Before the first initialize.
    void setValidationLayers(const std::vector<std::string>& layers) { validationLayers = layers; }
    void setPreferredDeviceUuid(const std::string& uuid) { preferredDeviceUuid = uuid; }

    ferun::core::Listeners<RendererListener>& getListeners() const { return *listeners; }
    MemoryAllocator& getAllocator() const { return *allocator; }
    bool hasAllocator() const { return allocator != nullptr; }
    const std::vector<Device>& getDevices() const { return devices; }
    const std::vector<std::string>& getAvailableLayers() const { return availableLayers; }
    const std::vector<std::string>& getValidationLayers() const { return validationLayers; }
    const std::string& getPreferredDeviceUuid() const { return preferredDeviceUuid; }
    std::uint32_t getCurrentFrame() const { return currentFrame.load(); }
    std::uint64_t getFrameNumber() const { return frameNumber; }
    // The primary command buffer of the frame being recorded; null until the frames exist.
    PrimaryCommandBuffer* getCurrentCommandBuffer() const { return commandBuffers[currentFrame.load()].get(); }
    VkDebugUtilsMessengerEXT getDebugMessenger() const { return debugMessenger; }
    VkDevice getDevice() const { return device; }
    VkQueue getGraphicsQueue() const { return graphicsQueue; }
    VkQueue getPresentQueue() const { return presentQueue; }
    std::mutex& getQueueMutex() { return queueMutex; }
    VkInstance getInstance() const { return instance; }
    VkPhysicalDevice getPhysicalDevice() const { return physicalDevice; }
    const VkPhysicalDeviceMemoryProperties& getMemoryProperties() const { return *memoryProperties; }
    const VkPhysicalDeviceProperties& getProperties() const { return *properties; }
    VkSurfaceKHR getSurface() const { return surface; }
    // Written by the display's surface creation.
    void setSurface(VkSurfaceKHR newSurface) { surface = newSurface; }
    bool isSwapChainOutdated() const { return swapChainOutdated; }
    void setSwapChainOutdated(bool outdated) { swapChainOutdated = outdated; }
    Video& getVideo() const { return video; }

private:
    std::unique_ptr<ferun::core::Listeners<RendererListener>> listeners;
    std::unique_ptr<MemoryAllocator> allocator;
    std::vector<Device> devices;
    std::vector<std::string> availableLayers;
    std::array<std::unique_ptr<PrimaryCommandBuffer>, framesInFlight> commandBuffers;
    std::atomic<std::uint32_t> currentFrame{0};
    VkDebugUtilsMessengerEXT debugMessenger = nullptr;
    VkDevice device = nullptr;
    VkQueue graphicsQueue = nullptr;
    std::mutex queueMutex;
    VkInstance instance = nullptr;
    VkPhysicalDevice physicalDevice = nullptr;
    std::unique_ptr<VkPhysicalDeviceMemoryProperties> memoryProperties;
    std::unique_ptr<VkPhysicalDeviceProperties> properties;
    std::string preferredDeviceUuid;
    VkQueue presentQueue = nullptr;
    VkSurfaceKHR surface = nullptr;
    std::uint64_t frameNumber = 1;
    bool swapChainOutdated = false;
    std::vector<std::string> validationLayers;
    Video& video;
};

} // namespace ferun::video
