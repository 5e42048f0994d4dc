#include "Ferun/GUI/Effect/EffectModel.h"

#include "Ferun/Core/Box.h"
#include "Ferun/Core/Deletable.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Math.h"
#include "Ferun/GUI/Component.h"
#include "Ferun/GUI/Container.h"
#include "Ferun/GUI/Effect/Effect.h"
#include "Ferun/GUI/Effect/EffectManager.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/Video/CommandBuffer.h"
#include "Ferun/Video/DefaultUniforms.h"
#include "Ferun/Video/DeletionQueue.h"
#include "Ferun/Video/FontManager.h"
#include "Ferun/Video/Framebuffer.h"
#include "Ferun/Video/Pipeline.h"
#include "Ferun/Video/PipelineManager.h"
#include "Ferun/Video/PrimaryCommandBuffer.h"
#include "Ferun/Video/RenderPass.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/UniformBuffer.h"
#include "Ferun/Video/UniformBufferManager.h"
#include "Ferun/Video/UniformBufferPool.h"
#include "Ferun/Video/Video.h"

#include <cmath>

namespace ferun::gui::effect {

namespace {

// The pass and framebuffer of one picture, destroyed once the frames that drew it are done.
// Framebuffer first: it refers to the pass.
//
// The pass has the attachments of the GUI's own pass, a picture and a depth buffer, so that the
// GUI's pipelines draw into it as they draw into the frame.
struct RenderTarget : ferun::core::Deletable {
    RenderTarget(ferun::video::Video& video, ferun::video::Texture& picture)
        : pass(std::make_unique<ferun::video::RenderPass>(video, "", std::filesystem::path())),
          depth(std::make_unique<ferun::video::Texture>(video, "", picture.getSize(),
                                                        ferun::video::TextureFormat::D32Sfloat)),
          framebuffer(std::make_unique<ferun::video::Framebuffer>(video, "", std::filesystem::path()))
    {
        pass->setAttachments({{true, picture.getFormat()}, {true, ferun::video::TextureFormat::D32Sfloat}});
        pass->build();
        depth->build();
        framebuffer->setRenderPass(pass.get());
        framebuffer->setAttachments({&picture, depth.get()});
        framebuffer->build();
    }
    ~RenderTarget() override
    {
        framebuffer.reset();
        depth.reset();
    }
    bool isDeletable() const override { return true; }
    bool isAsynchronouslyDeletable() const override { return false; }

    std::unique_ptr<ferun::video::RenderPass> pass;
    std::unique_ptr<ferun::video::Texture> depth;
    std::unique_ptr<ferun::video::Framebuffer> framebuffer;
};

} // namespace

EffectModel::EffectModel(EffectManager& manager, Component& component, Effect& effect)
    : component(component), effect(&effect), manager(manager), position(component.getPosition())
{
    texture = &manager.acquireTexture();
    refresh();
    // The first frame already shows the starting keyframes.
    effect.affect(*this);
    component.setEffectModel(this);
}

EffectModel::~EffectModel()
{
    if (component.getEffectModel() == this) {
        component.setEffectModel(nullptr);
    }
    if (texture != nullptr) {
        manager.releaseTexture(*texture);
    }
}

void EffectModel::setEffect(Effect& next)
{
    effect = &next;
    progress = 0.0;
    elapsed = 0.0;
    effect->affect(*this);
}

void EffectModel::update(double seconds)
{
    // The first step is never zero, so an effect started in this frame still moves.
    if (elapsed == 0.0) {
        seconds = 0.000001;
    }
    elapsed += seconds;
    const double duration = effect->getDuration();
    if (effect->getLoops() != 0 && elapsed >= effect->getLoops() * duration) {
        progress = 1.0;
    } else if (duration > 0.0) {
        progress = std::fmod(elapsed, duration) / duration;
    }
    effect->affect(*this);
}

bool EffectModel::isFinished() const
{
    return effect->getLoops() != 0 && elapsed >= static_cast<double>(effect->getLoops()) * effect->getDuration();
}

void EffectModel::refresh()
{
    if (!manager.isEnabled()) {
        return;
    }
    ferun::video::Renderer& renderer = manager.getGUI().getVideo().getRenderer();
    ferun::video::PrimaryCommandBuffer* commandBuffer = renderer.getCurrentCommandBuffer();
    // Without the window's frames there is nothing to record into, as for the GUI's own
    // drawing; the picture is taken at the next refresh.
    if (!renderer.hasFrameCycle() || !renderer.hasSwapChain() || commandBuffer == nullptr ||
        !commandBuffer->isRecording()) {
        return;
    }
    refresh(*commandBuffer);
}

void EffectModel::refresh(ferun::video::CommandBuffer& commandBuffer)
{
    if (!manager.isEnabled()) {
        return;
    }
    GUI& gui = manager.getGUI();
    ferun::video::Video& video = gui.getVideo();
    video.getFontManager().buildAll(1);
    FERUN_ASSERT(!commandBuffer.getRenderPass());
    manager.releaseTexture(*texture);
    texture = &manager.acquireTexture();

    const ferun::core::Vector& size = component.getSize();
    const auto scale = static_cast<float>(gui.getScale());
    texture->setSize(ferun::core::Vector((size.x + 2 * margin) * scale, (size.y + 2 * margin) * scale,
                                         size.z * scale, size.w));
    texture->build();

    const ferun::core::Vector& at = component.getPosition();
    const ferun::core::Box grown(ferun::core::Vector(at.x - margin, at.y - margin, at.z, at.w),
                                 ferun::core::Vector(at.x + size.x + margin, at.y + size.y + margin, at.z + size.z, at.w));
    Container* parent = component.getParent();
    const bool visible = component.isVisible();

    auto target = std::make_unique<RenderTarget>(video, *texture);

    const ferun::core::Box savedView = gui.getViewBox();
    const ferun::core::Box savedClip = gui.getClipBox();
    target->pass->begin({{0, 0, 0, 0}, commandBuffer, 0, *target->framebuffer});
    gui.setViewBox(grown);
    gui.setClipBox(grown, &commandBuffer);
    // Without its parent the component's visibility changes reach no layout.
    component.setParent(nullptr);
    try {
        component.setVisible(true, false, false);
        component.render(commandBuffer);
    } catch (...) {
        component.setVisible(visible, false, false);
        component.setParent(parent);
        gui.setViewBox(savedView);
        gui.setClipBox(savedClip, &commandBuffer);
        target->pass->end(commandBuffer);
        video.getDeletionQueue().add(std::move(target));
        throw;
    }
    component.setVisible(visible, false, false);
    component.setParent(parent);
    gui.setViewBox(savedView);
    gui.setClipBox(savedClip, &commandBuffer);
    target->pass->end(commandBuffer);
    // Frames in flight may still use the pass; the queue destroys it after them.
    video.getDeletionQueue().add(std::move(target));
}

void EffectModel::render(ferun::video::CommandBuffer& commandBuffer)
{
    if (texture == nullptr || !texture->isBuilt()) {
        return;
    }
    GUI& gui = manager.getGUI();
    ferun::video::Video& video = gui.getVideo();
    // Until the loading thread has built the pipeline the picture waits, as an image waits for
    // its texture.
    ferun::video::Pipeline& pipeline = video.getPipelineManager().get("EffectModel", true);
    if (!pipeline.isBuilt()) {
        return;
    }
    const auto guiScale = static_cast<float>(gui.getScale());
    const float width = texture->getSize().x / guiScale;
    const float height = texture->getSize().y / guiScale;
    const float scaledWidth = width * scale.x;
    const float scaledHeight = height * scale.y;
    const ferun::core::Vector origin(position.x + translation.x - margin - (scaledWidth - width) * 0.5f,
                                     position.y + translation.y - margin - (scaledHeight - height) * 0.5f,
                                     position.z + translation.z, position.w);
    if (!mesh.exists()) {
        mesh.clear(video);
        mesh.appendQuad(0, 0, 1, 1, 0, 0, 1, 1);
    }
    ferun::video::DefaultUniforms uniforms;
    uniforms.transformation = gui.getProjection() * ferun::core::Math::getTranslationMatrix(origin) *
                              ferun::core::Math::getScalingMatrix(ferun::core::Vector(scaledWidth, scaledHeight, 0, 1));
    // The picture's colours are weighted by its alpha already; so is the multiplier.
    uniforms.color = ferun::core::Vector(color.x * color.w, color.y * color.w, color.z * color.w, color.w);
    ferun::video::UniformBuffer& buffer =
        video.getUniformBufferManager().getPool<ferun::video::DefaultUniforms>().acquire();
    buffer.update(uniforms);
    mesh.draw(commandBuffer, pipeline, buffer, *texture);
}

} // namespace ferun::gui::effect
