#pragma once

#include "Ferun/Core/Deletable.h"
#include "Ferun/Core/Resource.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace ferun::video {

class CommandBuffer;
class Video;

// A GPU resource that is built when a drawable first uses it and that the video-memory budget
// may release again while it is not in use: meshes and textures. Released, it keeps its CPU
// data, so its next use builds it again. Loading runs on loader threads; building, releasing
// and markUsed on the thread that records the command buffer.
class Resource : public ferun::core::Resource, public ferun::core::Deletable {
public:
    Resource(Video& video, const std::string& name, const std::filesystem::path& path);

    // Builds with the frame's command buffer while a frame is being recorded, else with a
    // one-time command buffer that is submitted and waited for.
    void build() override;
    // Creates the GPU objects; upload commands go into the command buffer.
    virtual void build(CommandBuffer& commandBuffer) = 0;

    // Before a drawable records commands that use the resource: builds it when it is not
    // built, else stamps it with the frame number when the command buffer counts.
    void markUsed(CommandBuffer& commandBuffer);
    void markUsed();

    // Whether the budget may release it now (built, evictable, and whatever the type adds).
    virtual bool isEvictionCandidate() const { return built && evictable; }

    bool isDeletable() const override { return true; }
    bool isAsynchronouslyDeletable() const override { return true; }

    // The CPU data changed: the next markUsed builds it again (a streaming mesh uploads into
    // the buffer no frame in flight reads) without releasing what frames may still draw.
    void invalidate() { built = false; }
    bool isEvictable() const { return evictable; }
    void setEvictable(bool value) { evictable = value; }
    std::uint64_t getLastUsedFrame() const { return lastUsedFrame; }
    void setLastUsedFrame(std::uint64_t frame) { lastUsedFrame = frame; }
    Video& getVideo() const { return video; }

    // Runs the recording with the frame's command buffer while one is being recorded, else
    // with a one-time buffer submitted and waited for before this returns.
    static void record(Video& video, const std::function<void(CommandBuffer&)>& recording);

protected:
    // The end of every build: a resource with a file must be loaded; built; stamped when the
    // command buffer counts.
    void finishBuild(CommandBuffer& commandBuffer);

    bool evictable = true;
    std::uint64_t lastUsedFrame = 0;
    Video& video;
};

} // namespace ferun::video
