#pragma once

#include "Ferun/Video/CommandBuffer.h"

namespace ferun::video {

// A frame's command buffer, or a one-time one that its maker records, submits and waits for.
class PrimaryCommandBuffer : public CommandBuffer {
public:
    explicit PrimaryCommandBuffer(Video& video);

    // Begins recording for one submission.
    void begin();
    // Submits to the graphics queue, waits up to 10 seconds for it to finish, then destroys
    // the deletables. One-time buffers only.
    void submit();
};

} // namespace ferun::video
