#pragma once

#include "Ferun/Core/Vector.h"
#include "Ferun/Video/MemoryAllocation.h"
#include "Ferun/Video/Resource.h"
#include "Ferun/Video/TextureFormat.h"
#include "Ferun/Video/VulkanForward.h"

#include <cstdint>
#include <string>
#include <vector>

typedef struct VkDescriptorSet_T* VkDescriptorSet;
typedef struct VkImageView_T* VkImageView;
typedef struct VkSampler_T* VkSampler;

namespace ferun::video {

class CommandBuffer;
class TextureManager;
class Video;

enum class TextureWrapping : std::int32_t { Repeat = 0, ClampToEdge = 1 };

// A sampled 2-D image with its view, sampler and its own descriptor set (set 1 of the engine's
// pipelines). Made from a pixel array (rows top first, no padding; for block-compressed
// formats the blocks of every mip level one after the other), from an XML descriptor, or empty
// as a render target. Built on first use; the budget may release one that keeps its pixels and
// build it again later.
class Texture : public Resource {
public:
    // Vulkan filter codes.
    static constexpr std::int32_t nearest = 0;
    static constexpr std::int32_t linear = 1;

    // A render target or a texture its owner fills later.
    Texture(Video& video, const std::string& name, const ferun::core::Vector& size, TextureFormat format);
    // A texture made from a copy of the pixels.
    Texture(Video& video, const std::string& name, const ferun::core::Vector& size, TextureFormat format,
            const std::vector<std::uint8_t>& pixels);
    // A file texture of the texture manager.
    Texture(Video& video, const std::string& name, const std::filesystem::path& path);
    ~Texture() override;

    void load() override;
    void unload() override;
    using Resource::build;
    void build(CommandBuffer& commandBuffer) override;
    void release() override;
    void deserializeNode(const Node& node) override;
    // Only textures that can be built again from their pixels are worth releasing.
    bool isEvictionCandidate() const override { return Resource::isEvictionCandidate() && !pixels.empty(); }

    void buildAsRenderTarget(CommandBuffer& commandBuffer);
    // The pixels must hold every byte the kept mip levels copy; they are checked before any
    // GPU object is made.
    void buildFromPixels(CommandBuffer& commandBuffer, const std::uint8_t* data, std::uint64_t pixelsSize);
    // New pixels for a built one-level image of the same size and format are copied into it:
    // the image, its view and its descriptor stay, so what a recorded frame refers to lives on
    // (a picture that changes every frame). Anything else is built from the pixels anew.
    void updatePixels(CommandBuffer& commandBuffer, const std::uint8_t* data, std::uint64_t pixelsSize);
    void buildSamplerAndDescriptor();
    void bind(CommandBuffer& commandBuffer);
    // Reads the built image's first level back into the pixel array; waits for the GPU.
    void setPixelsFromImage();

    void setSize(const ferun::core::Vector& value);
    // Bits of one pixel for the formats that fix it; other formats leave it as it is.
    void updateBitsPerPixel();
    // "R_8", "R_32F", "RGBA_8", "DEPTH_32F"; anything else warns and gives Undefined.
    static TextureFormat getFormatFromName(const std::string& name);

    std::uint32_t getBitsPerPixel() const { return bitsPerPixel; }
    void setBitsPerPixel(std::uint32_t bits) { bitsPerPixel = bits; }
    TextureFormat getFormat() const { return format; }
    void setFormat(TextureFormat value) { format = value; }
    const std::vector<std::uint8_t>& getPixels() const { return pixels; }
    std::vector<std::uint8_t>& getPixels() { return pixels; }
    const ferun::core::Vector& getSize() const { return size; }
    const ferun::core::Vector& getResolutionScale() const { return resolutionScale; }
    void setResolutionScale(const ferun::core::Vector& scale) { resolutionScale = scale; }
    std::int32_t getFiltering() const { return filtering; }
    void setFiltering(std::int32_t value) { filtering = value; }
    bool isMatchingDisplayResolution() const { return matchDisplayResolution; }
    void setMatchDisplayResolution(bool value) { matchDisplayResolution = value; }
    std::uint32_t getSkippedMipLevels() const { return skippedMipLevels; }
    void setSkippedMipLevels(std::uint32_t levels) { skippedMipLevels = levels; }
    std::uint32_t getMipLevels() const { return mipLevels; }
    void setMipLevels(std::uint32_t levels) { mipLevels = levels; }
    bool isNormalizedCoordinates() const { return normalizedCoordinates; }
    void setNormalizedCoordinates(bool value) { normalizedCoordinates = value; }
    TextureWrapping getWrapping() const { return wrapping; }
    void setWrapping(TextureWrapping value) { wrapping = value; }
    // Whether the sampler filters anisotropically, as much as the manager and the device allow
    // (the default; a software device allows none). A texture drawn flat through an orthographic
    // pass gains nothing from it. Takes effect at the next build.
    bool isAnisotropic() const { return anisotropic; }
    void setAnisotropic(bool value) { anisotropic = value; }
    VkImage getImage() const { return image; }
    VkImageView getImageView() const { return imageView; }
    // The swap chain's textures take their image and view from the swap chain and are never
    // built.
    void setImage(VkImage value, VkImageView view)
    {
        image = value;
        imageView = view;
    }
    VkSampler getSampler() const { return sampler; }
    VkDescriptorSet getDescriptorSet() const { return descriptorSet; }
    // What the budget counts for the image.
    std::uint64_t getAllocatedSize() const { return allocationInfo.size; }
    // The extent and levels of the image made by the last build.
    std::uint32_t getImageWidth() const { return imageWidth; }
    std::uint32_t getImageHeight() const { return imageHeight; }
    std::uint32_t getImageMipLevels() const { return imageMipLevels; }
    // Whether the image holds pixels given to it (buildFromPixels, updatePixels): nothing draws
    // into such an image on the GPU, so its content changes only with a new stamp.
    bool isImageFromPixels() const { return imageFromPixels; }
    // Changes with every build and every pixel update, never to a value any texture had
    // before: equal stamps mean the same image content.
    std::uint64_t getContentStamp() const { return contentStamp; }

private:
    void createImage(std::uint32_t width, std::uint32_t height, std::uint32_t levels, VkFlags usage);
    void createImageView(std::uint32_t levels);

    MemoryAllocation* allocation = nullptr;
    AllocationInfo allocationInfo;
    std::uint32_t bitsPerPixel = 0;
    VkDescriptorSet descriptorSet = nullptr;
    ferun::core::Vector resolutionScale{1, 1, 0, 1};
    std::int32_t filtering = linear;
    bool anisotropic = true;
    TextureFormat format = TextureFormat::Undefined;
    VkImageView imageView = nullptr;
    VkImage image = nullptr;
    std::uint32_t imageWidth = 0;
    std::uint32_t imageHeight = 0;
    std::uint32_t imageMipLevels = 0;
    // The format the image was made with.
    TextureFormat imageFormat = TextureFormat::R8G8B8A8Unorm;
    // Made by buildFromPixels: sampled, in the shader-read layout between uploads.
    bool imageFromPixels = false;
    std::uint64_t contentStamp = 0;
    bool matchDisplayResolution = false;
    std::uint32_t skippedMipLevels = 0;
    std::uint32_t mipLevels = 1;
    bool normalizedCoordinates = true;
    std::vector<std::uint8_t> pixels;
    VkSampler sampler = nullptr;
    ferun::core::Vector size{0, 0, 0, 1};
    // Outlives every texture: the manager deletes its textures before its pool.
    TextureManager& textureManager;
    TextureWrapping wrapping = TextureWrapping::Repeat;
};

} // namespace ferun::video
