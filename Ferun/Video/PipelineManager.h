#pragma once

#include "Ferun/Video/Pipeline.h"
#include "Ferun/Video/ResourceManager.h"

namespace ferun::video {

// The pipelines of "Video/Pipelines", described in XML.
class PipelineManager : public ResourceManager<Pipeline> {
public:
    explicit PipelineManager(Video& video) : ResourceManager<Pipeline>(video, {".ext", ".xml"}) {}
};

} // namespace ferun::video
