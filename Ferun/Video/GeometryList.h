#pragma once

#include "Ferun/Core/Loadable.h"
#include "Ferun/Video/Buffer.h"
#include "Ferun/Video/MeshUsage.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace ferun::video {

class CommandBuffer;
class Mesh;
class Video;

// What a vertex list and an index list share: the CPU data, two GPU buffers (STREAMING uses
// both in turn, the other usages buffer 0), the count at the last build, which draws use, and
// the one mesh that uploads and frees the buffers. Several meshes may draw from one list.
template<class T>
class GeometryList : public ferun::core::Loadable {
public:
    GeometryList(Video& video, VkBufferUsageFlags usage) : buffers{Buffer(video, usage), Buffer(video, usage)}, video(video) {}
    GeometryList(const GeometryList&) = delete;
    GeometryList& operator=(const GeometryList&) = delete;
    // The last holder takes the buffers down at once.
    ~GeometryList() override { release(true); }

    void load() override {}
    // Drops the data; capacity and layout stay.
    void unload() override { data.clear(); }

    // Uploads the data as the usage says and sets the built count.
    void build(CommandBuffer& commandBuffer, MeshUsage usage)
    {
        builtCount = getCount();
        const std::uint64_t byteSize = std::uint64_t(data.size()) * sizeof(T);
        if (usage == MeshUsage::STREAMING) {
            // The buffer the frame before may still read is left alone; the other grows only
            // when the data outgrows it.
            currentBuffer = currentBuffer == 0 ? 1 : 0;
            Buffer& buffer = buffers[currentBuffer];
            if (buffer.getSize() < byteSize) {
                buffer.release(true);
                buffer.build(byteSize);
            }
            if (byteSize != 0) {
                std::memcpy(buffer.getMappedData(), data.data(), byteSize);
            }
            return;
        }
        // Frames in flight may still read the old buffers.
        buffers[0].release(false);
        buffers[1].release(false);
        currentBuffer = 0;
        if (data.empty()) {
            return;
        }
        if (usage == MeshUsage::DYNAMIC) {
            buffers[0].build(byteSize);
            std::memcpy(buffers[0].getMappedData(), data.data(), byteSize);
        } else {
            buffers[0].buildDeviceLocal(commandBuffer, byteSize, data.data());
        }
    }

    void release(bool immediately)
    {
        buffers[0].release(immediately);
        buffers[1].release(immediately);
    }

    // The buffer filled last; not built when the list was empty.
    const Buffer& getCurrentBuffer() const { return buffers[currentBuffer]; }
    std::uint32_t getCurrentBufferIndex() const { return currentBuffer; }
    const Buffer& getBuffer(std::uint32_t index) const { return buffers[index]; }
    std::uint32_t getBuiltCount() const { return builtCount; }
    std::vector<T>& getData() { return data; }
    const std::vector<T>& getData() const { return data; }
    Mesh* getOwner() const { return owner; }
    void setOwner(Mesh* mesh) { owner = mesh; }
    Video& getVideo() const { return video; }

    virtual std::uint32_t getCount() const = 0;

protected:
    Buffer buffers[2];
    std::uint32_t builtCount = 0;
    std::uint32_t currentBuffer = 0;
    std::vector<T> data;
    Mesh* owner = nullptr;
    Video& video;
};

} // namespace ferun::video
