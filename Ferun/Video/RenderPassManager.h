#pragma once

#include "Ferun/Video/RenderPass.h"
#include "Ferun/Video/ResourceManager.h"

namespace ferun::video {

// The render passes of "Video/RenderPasses", described in XML.
class RenderPassManager : public ResourceManager<RenderPass> {
public:
    explicit RenderPassManager(Video& video) : ResourceManager<RenderPass>(video, {".ext", ".xml"}) {}
};

} // namespace ferun::video
