#include "Brennix/Scene/PostEffect/FilterPass.h"

#include "Brennix/Scene/Scene.h"
#include "Ferun/Video/Filter.h"
#include "Ferun/Video/TextureManager.h"
#include "Ferun/Video/Video.h"

namespace brennix::scene::posteffect {

FilterPass::FilterPass(Scene& scene, const std::string& queue) : ferun::scene::Component(&scene)
{
    addRenderQueue(queue, nullptr);
}

FilterPass::~FilterPass() = default;

void FilterPass::render(ferun::video::CommandBuffer& commandBuffer)
{
    filter->markUsed(commandBuffer);
    filter->render(commandBuffer);
}

ferun::video::Texture* FilterPass::texture(const std::string& name) const
{
    return &getVideo().getTextureManager().get(name, true);
}

} // namespace brennix::scene::posteffect
