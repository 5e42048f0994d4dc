#include "Ferun/GUI/Surface.h"

#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/Core/Math.h"
#include "Ferun/Video/DefaultUniforms.h"
#include "Ferun/Video/PipelineManager.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/TextureManager.h"
#include "Ferun/Video/UniformBuffer.h"
#include "Ferun/Video/UniformBufferManager.h"
#include "Ferun/Video/UniformBufferPool.h"
#include "Ferun/Video/Video.h"

#include <array>

namespace ferun::gui {

Surface::Surface(GUI& gui) : Surface(gui, gui.getBlueprintManager().find("Surface")) {}

Surface::Surface(GUI& gui, ferun::core::Blueprint* blueprint) : Component(gui)
{
    if (blueprint != nullptr) {
        setBlueprint(blueprint);
    }
    Listenable<ComponentListener>::getListeners().add(*this);
}

void Surface::deserializeNode(const Node& node)
{
    const std::string& key = getNodeName(node);
    const std::string& value = getNodeText(node);
    if (key == "color") {
        color = ferun::core::Color(getCore(), value);
    } else if (key == "delta") {
        delta = ferun::core::Box(value);
        refreshRequired = true;
    } else if (key == "padding") {
        padding = ferun::core::Box(value);
        refreshRequired = true;
    } else if (key == "texture") {
        // Without a fallback picture (a GUI of tests) a missing one leaves the surface bare.
        ferun::video::TextureManager& textures = getVideo().getTextureManager();
        setTexture(value.empty()                        ? nullptr
                   : textures.getFallbackName().empty() ? textures.find(value)
                                                        : &textures.get(value, true));
    } else {
        Component::deserializeNode(node);
    }
}

void Surface::setTexture(ferun::video::Texture* value)
{
    texture = value;
    refreshRequired = true;
}

void Surface::onMessage(const ComponentResizedMessage& message)
{
    if (&message.component == this) {
        refreshRequired = true;
    }
}

void Surface::refresh()
{
    slices = texture != nullptr ? buildSlices(getSize(), texture->getSize(), delta, padding) : Slices();
    refreshRequired = false;
    // Made on first use only: surfaces that are never drawn (tests without a device) need none.
    if (mesh.exists() || getVideo().getRenderer().getDevice() != nullptr) {
        mesh.setGeometry(getVideo(), slices.vertices, slices.indices);
    }
    Component::refresh();
}

void Surface::render(ferun::video::CommandBuffer& commandBuffer)
{
    if (texture != nullptr && !texture->isBuilt()) {
        gui.requestBuild(*texture);
    } else if (texture != nullptr) {
        if (refreshRequired || !mesh.exists()) {
            refresh();
        }
        if (mesh.exists() && !slices.indices.empty()) {
            ferun::video::Video& engineVideo = getVideo();
            ferun::video::DefaultUniforms uniforms;
            uniforms.transformation = gui.getProjection() * ferun::core::Math::getTranslationMatrix(getPosition());
            uniforms.color = ferun::core::Vector(color.r, color.g, color.b, color.a * static_cast<float>(getOpacity()));
            ferun::video::UniformBuffer& buffer =
                engineVideo.getUniformBufferManager().getPool<ferun::video::DefaultUniforms>().acquire();
            buffer.update(uniforms);
            mesh.draw(commandBuffer, engineVideo.getPipelineManager().get("GUISurface", true), buffer, *texture);
        }
    }
    Component::render(commandBuffer);
}

Surface::Slices Surface::buildSlices(const ferun::core::Vector& size, const ferun::core::Vector& textureSize,
                                     const ferun::core::Box& delta, const ferun::core::Box& padding)
{
    Slices result;
    if (textureSize.x <= 0 || textureSize.y <= 0) {
        return result;
    }
    const ferun::core::Vector& nearDelta = delta.getMin();
    const ferun::core::Vector& farDelta = delta.getMax();
    const ferun::core::Vector& nearPadding = padding.getMin();
    const ferun::core::Vector& farPadding = padding.getMax();
    // Edges of the three columns and rows, in GUI units and in texture coordinates.
    const std::array<float, 4> xs{-nearPadding.x, nearDelta.x, size.x - farDelta.x, size.x + farPadding.x};
    const std::array<float, 4> us{0, (nearDelta.x + nearPadding.x) / textureSize.x,
                                  1 - (farDelta.x + farPadding.x) / textureSize.x, 1};
    const std::array<float, 4> ys{-nearPadding.y, nearDelta.y, size.y - farDelta.y, size.y + farPadding.y};
    const std::array<float, 4> vs{0, (nearDelta.y + nearPadding.y) / textureSize.y,
                                  1 - (farDelta.y + farPadding.y) / textureSize.y, 1};
    result.vertices.reserve(9 * 16);
    result.indices.reserve(9 * 6);
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t column = 0; column < 3; ++column) {
            const float xa = xs[column];
            const float xb = xs[column + 1];
            const float ua = us[column];
            const float ub = us[column + 1];
            const float ya = ys[row];
            const float yb = ys[row + 1];
            const float va = vs[row];
            const float vb = vs[row + 1];
            const auto first = static_cast<std::uint32_t>(result.vertices.size() / 4);
            result.vertices.insert(result.vertices.end(),
                                   {xa, ya, ua, va, xa, yb, ua, vb, xb, yb, ub, vb, xb, ya, ub, va});
            for (const std::uint32_t corner : {0u, 1u, 2u, 2u, 3u, 0u}) {
                result.indices.push_back(first + corner);
            }
        }
    }
    return result;
}

} // namespace ferun::gui
