#include "Brennix/Scene/Overlay/OverlayModel.h"

#include "Brennix/Scene/Overlay/Overlay.h"
#include "Brennix/Scene/Scene.h"
#include "Ferun/Scene/Camera.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Video/DefaultUniforms.h"
#include "Ferun/Video/MaterialManager.h"
#include "Ferun/Video/PipelineManager.h"
#include "Ferun/Video/UniformBuffer.h"
#include "Ferun/Video/UniformBufferManager.h"
#include "Ferun/Video/Video.h"

namespace brennix::scene::overlay {

OverlayModel::OverlayModel(Overlay& root, bool flat) : ferun::scene::SimpleModel(&root.getGameScene()), root(root), flat(flat)
{
    uniformBufferPool = &getVideo().getUniformBufferManager().getPool<ferun::video::DefaultUniforms>();
}

void OverlayModel::updateUniforms(ferun::video::UniformBuffer& uniformBuffer)
{
    uniformBuffer.update(root.getDefaultUniforms(*this, flat));
}

void OverlayModel::setMaterialByName(const std::string& name)
{
    // Materials have no fallback: one of another texture count would fail only when bound.
    material = getVideo().getMaterialManager().find(name);
    if (material == nullptr) {
        FERUN_LOG_WARNING("The overlay material \"" + name + "\" does not exist.");
    }
}

void OverlayModel::setPipelineByName(const std::string& name)
{
    pipeline = getVideo().getPipelineManager().find(name);
    if (pipeline == nullptr) {
        FERUN_LOG_WARNING("The overlay pipeline \"" + name + "\" does not exist.");
    }
}

} // namespace brennix::scene::overlay
