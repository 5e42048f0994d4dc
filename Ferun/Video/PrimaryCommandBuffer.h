#pragma once

#include "Ferun/Video/CommandBuffer.h"

#include <vector>

namespace ferun::video {

class SecondaryCommandBuffer;

// A frame's command buffer, or a one-time one that its maker records, submits and waits for.
class PrimaryCommandBuffer : public CommandBuffer {
public:
    explicit PrimaryCommandBuffer(Video& video);

    // Begins recording for one submission.
    void begin();
    // Runs recorded secondary buffers inside the render pass that is open.
    void execute(const std::vector<SecondaryCommandBuffer*>& commandBuffers);
    // Submits to the graphics queue, waits for it to finish (however slow the device, short of
    // hung), then destroys the deletables. One-time buffers only.
    void submit();
};

} // namespace ferun::video
