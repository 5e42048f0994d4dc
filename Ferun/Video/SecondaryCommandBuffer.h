#pragma once

#include "Ferun/Video/CommandBuffer.h"

namespace ferun::video {

// Recorded by one render-queue worker inside a render pass that a primary buffer opens.
class SecondaryCommandBuffer : public CommandBuffer {
public:
    explicit SecondaryCommandBuffer(Video& video);
};

} // namespace ferun::video
