#pragma once

#include "Ferun/Video/CommandBuffer.h"

#include <array>

namespace ferun::video {

class Framebuffer;

// Recorded by one render-queue worker inside a render pass that a primary buffer opens.
class SecondaryCommandBuffer : public CommandBuffer {
public:
    explicit SecondaryCommandBuffer(Video& video);

    // Begins recording for one execution inside the framebuffer's render pass.
    void begin(Framebuffer& framebuffer);
};

} // namespace ferun::video
