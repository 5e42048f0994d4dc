#include "Ferun/GUI/Image.h"

#include "Ferun/Core/ColorManager.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/DrawingSurvey.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/Video/DefaultUniforms.h"
#include "Ferun/Video/GlowingUniforms.h"
#include "Ferun/Video/PipelineManager.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/TextureManager.h"
#include "Ferun/Video/UniformBuffer.h"
#include "Ferun/Video/UniformBufferManager.h"
#include "Ferun/Video/Video.h"
#include "Ferun/Core/Math.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace ferun::gui {

namespace {

constexpr double pi = 3.1415927;

} // namespace

Image::Image(GUI& gui) : Component(gui)
{
    setPreferredSize(ferun::core::Vector(wrapContent, wrapContent, 0, 1));
    getListeners().add(*this);
}

void Image::render(ferun::video::CommandBuffer& commandBuffer)
{
    // A texture that is not on the GPU yet shows from a later frame on: uploads cannot be
    // recorded inside the GUI's render pass.
    if (texture != nullptr && !texture->isBuilt()) {
        gui.requestBuild(*texture);
    } else if (texture != nullptr) {
        if (refreshPending || !mesh.exists()) {
            refresh();
        }
        ferun::video::Video& engineVideo = getVideo();
        const ferun::core::Matrix transformation =
            gui.getProjection() * ferun::core::Math::getTranslationMatrix(getPosition());
        const ferun::core::Vector tint(color.r, color.g, color.b, color.a * static_cast<float>(getOpacity()));
        // The glowing look needs its own pipeline; data without it draws the plain one.
        ferun::video::PipelineManager& pipelines = engineVideo.getPipelineManager();
        ferun::video::UniformBufferManager& uniformBuffers = engineVideo.getUniformBufferManager();
        ferun::video::Pipeline* glowing = isGlowing() ? pipelines.find("GUIGlowing") : nullptr;
        if (glowing != nullptr && glowing->isBuilt()) {
            ferun::video::GlowingUniforms uniforms;
            uniforms.transformation = transformation;
            uniforms.color = tint;
            uniforms.glowColor = ferun::core::Vector(glowColor.r, glowColor.g, glowColor.b, glowColor.a);
            ferun::video::UniformBuffer& buffer = uniformBuffers.getPool<ferun::video::GlowingUniforms>().acquire();
            buffer.update(uniforms);
            mesh.draw(commandBuffer, *glowing, buffer, *texture);
        } else {
            ferun::video::DefaultUniforms uniforms;
            uniforms.transformation = transformation;
            uniforms.color = tint;
            ferun::video::UniformBuffer& buffer = uniformBuffers.getPool<ferun::video::DefaultUniforms>().acquire();
            buffer.update(uniforms);
            mesh.draw(commandBuffer, pipelines.get("GUI", true), buffer, *texture);
        }
    }
    Component::render(commandBuffer);
}

bool Image::describeDrawing(DrawingSurvey& survey) const
{
    return typeid(*this) == typeid(Image) && describeImageDrawing(survey);
}

bool Image::describeImageDrawing(DrawingSurvey& survey) const
{
    if (texture != nullptr) {
        // One not built yet is asked for by render; one drawn into on the GPU changes unseen.
        if (!texture->isBuilt() || !texture->isImageFromPixels()) {
            return false;
        }
        // The quad render draws: the one it would make now if it is due.
        const Quad drawn = refreshPending || !mesh.exists()
                               ? buildQuad(getSize(), texture->getSize(), fitting, rotation, flip, isGlowing())
                               : quad;
        const ferun::core::Vector& origin = getPosition();
        ferun::core::Vector low(drawn[0], drawn[1], 0, 1);
        ferun::core::Vector high = low;
        for (std::size_t vertex = 1; vertex < 4; ++vertex) {
            low.x = std::min(low.x, drawn[vertex * 4]);
            low.y = std::min(low.y, drawn[vertex * 4 + 1]);
            high.x = std::max(high.x, drawn[vertex * 4]);
            high.y = std::max(high.y, drawn[vertex * 4 + 1]);
        }
        const ferun::core::Box covered(ferun::core::Vector(origin.x + low.x, origin.y + low.y, 0, 1),
                                       ferun::core::Vector(origin.x + high.x, origin.y + high.y, 0, 1));
        survey.begin(*this, DrawingSurvey::intersect(covered, gui.getClipBox()));
        survey.add(gui.getClipBox());
        survey.add(static_cast<const void*>(texture));
        survey.add(texture->getContentStamp());
        survey.add(origin);
        for (const float value : drawn) {
            survey.add(value);
        }
        survey.add(ferun::core::Vector(color.r, color.g, color.b, color.a * static_cast<float>(getOpacity())));
        const ferun::video::Pipeline* glowing =
            isGlowing() ? getVideo().getPipelineManager().find("GUIGlowing") : nullptr;
        const bool glows = glowing != nullptr && glowing->isBuilt();
        survey.add(glows);
        if (glows) {
            survey.add(ferun::core::Vector(glowColor.r, glowColor.g, glowColor.b, glowColor.a));
        }
    }
    return describeHighlight(survey);
}

void Image::deserializeNode(const Node& node)
{
    const std::string& key = getNodeName(node);
    const std::string& value = getNodeText(node);
    if (key == "color") {
        color = ferun::core::Color(getCore(), value);
    } else if (key == "fitting") {
        if (value == "Center") {
            setFitting(Fitting::Center);
        } else if (value == "Scale") {
            setFitting(Fitting::Scale);
        } else if (value == "ScaleAndCrop") {
            setFitting(Fitting::ScaleAndCrop);
        } else {
            FERUN_LOG_WARNING("Invalid fitting \"" + value + "\".");
        }
    } else if (key == "glowColor") {
        setGlowColor(ferun::core::Color(getCore(), value));
    } else if (key == "rotation") {
        setRotation(ferun::core::toFloat(value));
    } else if (key == "texture") {
        setTexture(value);
    } else {
        Component::deserializeNode(node);
    }
}

bool Image::isGlowing() const { return !(glowColor == ferun::core::Color(-1, -1, -1, -1)); }

void Image::setTexture(const std::string& name)
{
    if (name.empty()) {
        setTexture(static_cast<ferun::video::Texture*>(nullptr));
        return;
    }
    setTexture(&getVideo().getTextureManager().get(name, true));
    // Icons named like a colour take that colour.
    if (const ferun::core::Color* named = getCore().getColorManager().find(name)) {
        color = *named;
    }
}

void Image::setTexture(ferun::video::Texture* value)
{
    if (value != texture) {
        setRearrangeRequired(true);
    }
    texture = value;
    refreshPending = true;
}

void Image::setGlowColor(const ferun::core::Color& value)
{
    glowColor = value;
    refreshPending = true;
}

void Image::setFitting(Fitting value)
{
    fitting = value;
    refreshPending = true;
}

void Image::setRotation(float degrees)
{
    rotation = degrees;
    refreshPending = true;
}

void Image::setFlip(Flip value)
{
    flip = value;
    refreshPending = true;
}

void Image::onMessage(const ComponentResizedMessage& message)
{
    if (&message.component == this) {
        refreshPending = true;
    }
}

void Image::refresh()
{
    quad = buildQuad(getSize(), texture != nullptr ? texture->getSize() : ferun::core::Vector(0, 0, 0, 1), fitting,
                     rotation, flip, isGlowing() && texture != nullptr);
    refreshPending = false;
    // Made on first use only: images that are never drawn (tests without a device) need none.
    if (mesh.exists() || getVideo().getRenderer().getDevice() != nullptr) {
        mesh.setGeometry(getVideo(), std::vector<float>(quad.begin(), quad.end()),
                         std::vector<std::uint32_t>(indices.begin(), indices.end()));
    }
    Component::refresh();
}

Image::Quad Image::buildQuad(const ferun::core::Vector& size, const ferun::core::Vector& textureSize, Fitting fitting,
                             float rotation, Flip flip, bool glowing)
{
    const float w = size.x;
    const float h = size.y;
    const float tw = textureSize.x;
    const float th = textureSize.y;
    const bool textured = tw > 0 && th > 0;
    float su = 0;
    float sv = 0;
    if (textured && fitting == Fitting::Center) {
        su = tw > w ? (tw - w) / tw * 0.5f : 0;
        sv = th > h ? (th - h) / th * 0.5f : 0;
    } else if (textured && fitting == Fitting::ScaleAndCrop) {
        const float scale = std::max(h / th, w / tw);
        const float sw = tw * scale;
        const float sh = th * scale;
        su = sw > 0 ? (sw - w) / sw * 0.5f : 0;
        sv = sh > 0 ? (sh - h) / sh * 0.5f : 0;
    }
    float uLeft = su;
    float uRight = 1 - su;
    float vTop = sv;
    float vBottom = 1 - sv;
    float qw = w;
    float qh = h;
    if (glowing && w > 0 && h > 0) {
        qw = w + 2 * glowBorder;
        qh = h + 2 * glowBorder;
        uLeft -= glowBorder / w;
        uRight += glowBorder / w;
        vTop -= glowBorder / h;
        vBottom += glowBorder / h;
    }
    Quad quad{};
    std::array<std::array<float, 2>, 4> corners;
    if (std::fabs(static_cast<double>(rotation)) > 0.00001) {
        const double angle = static_cast<double>(rotation) * pi / 180.0;
        const float c = static_cast<float>(std::cos(angle));
        const float s = static_cast<float>(std::sin(angle));
        const float cx = w / 2;
        const float cy = h / 2;
        // X = (w / 2, 0) and Y = (0, h / 2), each rotated about z.
        const float xx = cx * c;
        const float xy = cx * s;
        const float yx = -cy * s;
        const float yy = cy * c;
        corners = {{{cx - xx - yx, cy - xy - yy},
                    {cx - xx + yx, cy - xy + yy},
                    {cx + xx + yx, cy + xy + yy},
                    {cx + xx - yx, cy + xy - yy}}};
    } else {
        const float ox = (w - qw) / 2;
        const float oy = (h - qh) / 2;
        corners = {{{ox, oy}, {ox, oy + qh}, {ox + qw, oy + qh}, {ox + qw, oy}}};
    }
    if (flip == Flip::Horizontal) {
        std::swap(uLeft, uRight);
    } else if (flip == Flip::Vertical) {
        std::swap(vTop, vBottom);
    }
    const std::array<std::array<float, 2>, 4> coordinates{
        {{uLeft, vTop}, {uLeft, vBottom}, {uRight, vBottom}, {uRight, vTop}}};
    for (std::size_t vertex = 0; vertex < 4; ++vertex) {
        quad[vertex * 4] = corners[vertex][0];
        quad[vertex * 4 + 1] = corners[vertex][1];
        quad[vertex * 4 + 2] = coordinates[vertex][0];
        quad[vertex * 4 + 3] = coordinates[vertex][1];
    }
    return quad;
}

void Image::resizeForWrapContent()
{
    ferun::core::Vector next = getSize();
    if (texture != nullptr && texture->getSize().x > 0 && texture->getSize().y > 0) {
        const ferun::core::Vector& wish = getPreferredSize();
        const ferun::core::Vector& textureSize = texture->getSize();
        const float aspect = textureSize.x / textureSize.y;
        if (wish.x == wrapContent && wish.y == wrapContent) {
            next.x = textureSize.x;
            next.y = textureSize.y;
        } else if (wish.x == wrapContent) {
            next.x = next.y * aspect;
        } else if (wish.y == wrapContent) {
            next.y = next.x / aspect;
        }
        next.x = std::round(next.x);
        next.y = std::round(next.y);
        next.z = std::round(next.z);
    }
    setSize(next);
}

} // namespace ferun::gui
