#pragma once

#include "Ferun/Core/Listeners.h"
#include "Ferun/Core/LogThrottle.h"
#include "Ferun/Core/Matrix.h"
#include "Ferun/Core/Vector.h"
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

class Framebuffer;
class MemoryAllocator;
class Mesh;
class Pipeline;
class PrimaryCommandBuffer;
class RenderPass;
class Texture;
class UniformBufferPool;
class CommandBuffer;
class Video;

// The one Vulkan renderer of the video system: instance and layers, debug messenger, the
// chosen physical device, the logical device with its graphics and present queues, and the
// GPU memory allocator. The display creates the window surface into it and calls initialize
// after every window it makes. Every failing Vulkan call throws the engine exception after
// the renderer's pause (VulkanError.h); nothing retries and nothing falls back.
//
// With its frame cycle (the default) the renderer also owns the swap chain: one texture and
// one framebuffer per image, the composite that draws the offscreen picture "Display" onto the
// acquired image with the player's brightness, contrast and gamma, and the semaphores and
// fences of the two frames in flight. Without it (tools and tests that draw offscreen with
// command buffers of their own) it brings up the device only, and a frame advance just turns
// the frame slots.
class Renderer {
public:
    // Frames in flight: a constant of the renderer, not a setting.
    static constexpr std::uint32_t framesInFlight = 2;

    // The composite's uniform block: the quad's transformation, then the picture settings.
    struct Uniforms {
        ferun::core::Matrix transformation;
        float brightness = 0.5f;
        float contrast = 0.5f;
        float gamma = 0.5f;
        static constexpr std::uint64_t getVertexUniformsSize() { return 64; }
        static constexpr std::uint64_t getFragmentUniformsSize() { return 12; }
    };

    // A surface format as Vulkan codes.
    struct SurfaceFormat {
        std::int32_t format = 0;
        std::int32_t colorSpace = 0;
    };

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
    // instance, messenger, surface, device, allocator) and, with the frame cycle, the swap
    // chain, the frames' command buffers and the composite's resources; later the surface and
    // the swap chain again, and the render targets that follow the display's size.
    void initialize();

    void setAvailableLayers();
    void checkValidationLayers();
    void createInstance();
    void setupDebugCallback();
    void setPhysicalDevice();
    void createDevice();
    void createMemoryAllocator();

    QueueFamilyIndices getQueueFamilyIndices(VkPhysicalDevice candidate) const;
    // Waits for the device, then destroys the sync objects, the swap chain and the surface;
    // the next initialize makes them again.
    void releaseSwapChain();
    // Takes the queue mutex and waits until the device has no work; nothing without a device.
    void waitForDeviceToIdle();

    void createSwapChain();
    void createSyncObjects();
    void destroySyncObjects();
    // The whole frame: a swap chain gone out of date is made anew, the next image is acquired
    // and the composite recorded into it, the frame is submitted (always) and presented (when
    // the swap chain is still good), the frame advances and the listeners hear of it.
    void submitFrame();
    void acquireNextImage();
    void submitCommands();
    void presentImage();
    // Moves to the other frame slot: the frame number grows by one, the slot index flips; with
    // the frame cycle the slot's fence is waited for and reset and its command buffer begins
    // recording; the uniform pools start the slot over, the deletion queue hands over what the
    // finished frame of that slot released and the budget evicts above its high mark.
    void advanceToNextFrame();
    // Waits until the GPU has signalled the fence. A slow device (a software one on a loaded
    // machine can take longer than ten seconds over one submission) is waited for, with a
    // warning every ten seconds; only a wait of more than two minutes, or an error, throws
    // `failure`. Freeing what a submission still reads would crash the driver, so a slow GPU is
    // never treated as a lost one.
    void waitForFence(VkFence fence, const char* failure);

    // The swap chain's image count: at least 3, at most the surface's maximum when it has one.
    static std::uint32_t getSwapChainImageCount(std::uint32_t minimumCount, std::uint32_t maximumCount);
    // Vertical synchronisation 1: FIFO; -1: FIFO_RELAXED when offered; otherwise IMMEDIATE,
    // else MAILBOX when offered; FIFO in every other case.
    static std::int32_t getPresentMode(std::int32_t verticalSynchronization, const std::vector<std::int32_t>& offered);
    // B8G8R8A8_UNORM in the sRGB non-linear colour space when offered, else the first format.
    static SurfaceFormat getSwapChainSurfaceFormat(const std::vector<SurfaceFormat>& availableFormats);
    // The surface's current extent, or when it lets the swap chain decide (width 0xFFFFFFFF)
    // the window's size within the surface's limits.
    static std::array<std::uint32_t, 2> getSwapChainExtent(const std::array<std::uint32_t, 2>& current,
                                                          const std::array<float, 2>& window,
                                                          const std::array<std::uint32_t, 2>& minimum,
                                                          const std::array<std::uint32_t, 2>& maximum);

    // Both map the near plane to depth 1 and the far plane to depth 0.
    static ferun::core::Matrix getOrthographicProjection(float left, float right, float bottom, float top, float near,
                                                         float far);
    static ferun::core::Matrix getPerspectiveProjection(float left, float right, float bottom, float top, float near,
                                                        float far);
    static ferun::core::Matrix getViewMatrix(const ferun::core::Vector& eye, const ferun::core::Vector& target,
                                             const ferun::core::Vector& up);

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
    // Before the first initialize: without the frame cycle no swap chain, frame or composite.
    void setFrameCycle(bool enabled) { frameCycle = enabled; }
    bool hasFrameCycle() const { return frameCycle; }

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
    // The most anisotropy a sampler asks of this device: its limit, or 1 on a software device.
    float getMaxSamplerAnisotropy() const;
    VkSurfaceKHR getSurface() const { return surface; }
    // Written by the display's surface creation.
    void setSurface(VkSurfaceKHR newSurface) { surface = newSurface; }
    bool isSwapChainOutdated() const { return swapChainOutdated; }
    void setSwapChainOutdated(bool outdated) { swapChainOutdated = outdated; }
    Video& getVideo() const { return video; }

    bool hasSwapChain() const { return swapChain != nullptr; }
    // Grows with every swap chain made.
    std::uint64_t getSwapChainGeneration() const { return swapChainGeneration; }
    std::uint32_t getSwapChainWidth() const { return swapChainWidth; }
    std::uint32_t getSwapChainHeight() const { return swapChainHeight; }
    std::int32_t getSwapChainImageFormat() const { return swapChainImageFormat; }
    std::int32_t getChosenPresentMode() const { return presentMode; }
    std::size_t getImageCount() const { return imageCount; }
    const std::vector<std::unique_ptr<Texture>>& getSwapChainTextures() const { return swapChainTextures; }
    const std::vector<Framebuffer*>& getSwapChainFramebuffers() const { return swapChainFramebuffers; }
    RenderPass* getSwapChainRenderPass() const { return swapChainRenderPass; }
    Pipeline* getCompositePipeline() const { return compositePipeline; }
    Texture* getDisplayTexture() const { return displayTexture; }
    Texture* getDisplayDepthTexture() const { return displayDepthTexture; }
    Mesh* getQuadMesh() const { return quadMesh; }
    std::uint32_t getImageIndex() const { return imageIndex; }
    // Whether the last acquisition gave an image the composite drew into.
    bool isImageAcquired() const { return imageAcquired; }
    // Brightness, contrast and gamma all at their neutral 0.5: the composite would draw the
    // picture as it is.
    bool isCompositeNeutral() const;
    // Whether this frame's picture reaches the swap chain by a plain copy instead of the
    // composite pass: neutral settings, the picture as large as the image, and a surface and
    // formats that allow the copy.
    bool isDisplayCopied() const;

    // One render pass of a finished frame: its name and the GPU's time from its start to its end.
    struct PassTiming {
        std::string name;
        double seconds = 0;
    };
    // At most this many passes of one frame are timed; the others are counted by name only.
    static constexpr std::uint32_t maxTimedPasses = 64;
    // Off by default: while on, every pass begun in a frame's own command buffer is stamped
    // with GPU timestamps, and the frame's list is read once its fence is passed.
    void setPassTiming(bool enabled) { passTiming = enabled; }
    bool isPassTiming() const { return passTiming; }
    // The render pass's begin and end, for the frame's own command buffer only.
    void onPassBegun(CommandBuffer& commandBuffer, const std::string& name);
    void onPassEnded(CommandBuffer& commandBuffer);
    // The passes of the last frame the GPU finished, in the order they were recorded; a pass
    // beyond the timed ones has a time of 0.
    const std::vector<PassTiming>& getPassTimings() const { return passTimings; }

private:
    void destroySwapChain();
    // A framebuffer for every swap-chain texture that has none yet (a new swap chain may
    // have more images than the first).
    void createSwapChainFramebuffers();
    void createCompositePipeline();
    // The composite, or with neutral picture settings the plain copy of the picture.
    void recordComposite(PrimaryCommandBuffer& commandBuffer);
    void recordDisplayCopy(PrimaryCommandBuffer& commandBuffer);
    // The finished frame slot's pass times into passTimings; the slot starts over.
    void collectPassTimings(std::uint32_t frame);
    void destroyPassQueries();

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
    bool frameCycle = true;
    VkSwapchainKHR swapChain = nullptr;
    std::uint64_t swapChainGeneration = 0;
    std::uint32_t swapChainWidth = 0;
    std::uint32_t swapChainHeight = 0;
    std::int32_t swapChainImageFormat = 0;
    std::int32_t presentMode = 0;
    std::size_t imageCount = 0;
    // Grows, never shrinks; their images belong to the swap chain, their views to the renderer.
    std::vector<std::unique_ptr<Texture>> swapChainTextures;
    // Owned by the framebuffer manager, like the pass and the pipeline by theirs.
    std::vector<Framebuffer*> swapChainFramebuffers;
    RenderPass* swapChainRenderPass = nullptr;
    Pipeline* compositePipeline = nullptr;
    std::array<VkSemaphore, framesInFlight> imageAvailableSemaphores{};
    std::array<VkSemaphore, framesInFlight> renderFinishedSemaphores{};
    std::array<VkFence, framesInFlight> inFlightFences{};
    Texture* displayTexture = nullptr;
    Texture* displayDepthTexture = nullptr;
    Mesh* quadMesh = nullptr;
    UniformBufferPool* uniformBufferPool = nullptr;
    std::uint32_t imageIndex = 0;
    bool imageAcquired = false;
    // Whether the last acquisition signals its semaphore (success or a suboptimal image).
    bool acquireSignalled = false;
    std::vector<std::string> validationLayers;
    // Per frame slot: a pool of two timestamps per timed pass, the names of the passes begun,
    // and whether the pool was reset in this recording.
    struct PassQueries {
        VkQueryPool pool = nullptr;
        std::vector<std::string> names;
        std::uint32_t open = 0;
        bool reset = false;
    };
    std::array<PassQueries, framesInFlight> passQueries;
    std::vector<PassTiming> passTimings;
    bool passTiming = false;
    // The swap chain's images take the picture's copy (transfer target, blit formats).
    bool displayCopyable = false;
    // A device too slow for the frame rate makes every frame slow: one line in a while says so.
    ferun::core::LogThrottle slowFrameLog;
    Video& video;
};

} // namespace ferun::video
