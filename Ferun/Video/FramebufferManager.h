#pragma once

#include "Ferun/Video/Framebuffer.h"
#include "Ferun/Video/ResourceManager.h"

namespace ferun::video {

// The framebuffers of "Video/Framebuffers", described in XML.
class FramebufferManager : public ResourceManager<Framebuffer> {
public:
    explicit FramebufferManager(Video& video) : ResourceManager<Framebuffer>(video, {".ext", ".xml"}) {}
};

} // namespace ferun::video
