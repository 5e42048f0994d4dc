#include "Ferun/Video/Resource.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/Video/PrimaryCommandBuffer.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/Video.h"

namespace ferun::video {

Resource::Resource(Video& video, const std::string& name, const std::filesystem::path& path)
    : ferun::core::Resource(name, path), video(video)
{
}

void Resource::record(Video& video, const std::function<void(CommandBuffer&)>& recording)
{
    Renderer& renderer = video.getRenderer();
    PrimaryCommandBuffer* frame = renderer.getCurrentCommandBuffer();
    if (frame != nullptr && frame->isRecording()) {
        recording(*frame);
        return;
    }
    // Between frames (start-up, tests, tools) nothing is recording: the upload is submitted on
    // its own and finished before the caller goes on, and nothing is stamped with a frame.
    PrimaryCommandBuffer oneTime(video);
    oneTime.setTrackingFrame(false);
    oneTime.build();
    oneTime.begin();
    recording(oneTime);
    oneTime.end();
    oneTime.submit();
}

void Resource::build()
{
    record(video, [this](CommandBuffer& commandBuffer) { build(commandBuffer); });
}

void Resource::markUsed(CommandBuffer& commandBuffer)
{
    if (!built) {
        build(commandBuffer);
    } else if (commandBuffer.isTrackingFrame()) {
        lastUsedFrame = video.getRenderer().getFrameNumber();
    }
}

void Resource::markUsed()
{
    if (!built) {
        build();
        return;
    }
    PrimaryCommandBuffer* frame = video.getRenderer().getCurrentCommandBuffer();
    if (frame != nullptr && frame->isTrackingFrame()) {
        lastUsedFrame = video.getRenderer().getFrameNumber();
    }
}

void Resource::finishBuild(CommandBuffer& commandBuffer)
{
    FERUN_ASSERT(getPath().empty() || loaded);
    built = true;
    if (commandBuffer.isTrackingFrame()) {
        lastUsedFrame = video.getRenderer().getFrameNumber();
    }
}

} // namespace ferun::video
