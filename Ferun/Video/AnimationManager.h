#pragma once

#include "Ferun/Core/GenericResourceFactory.h"
#include "Ferun/Core/ResourceManager.h"
#include "Ferun/Video/Animation.h"

namespace ferun::video {

// The skeletal clips of "Video/Animations": ANM files, and XML clips, which their first load
// converts to ANM; loaded in parallel, one clip a task.
class AnimationManager : public ferun::core::ResourceManager<Animation> {
public:
    AnimationManager()
        : ferun::core::ResourceManager<Animation>(std::make_unique<ferun::core::GenericResourceFactory<Animation>>())
    {
        fileExtensions.insert(".anm");
        fileExtensions.insert(".xml");
    }
};

} // namespace ferun::video
