#include "Brennix/GUI/World/Chart.h"

#include "Brennix/GUI/GUI.h"
#include "Ferun/Core/Math.h"
#include "Ferun/Video/DeletionQueue.h"
#include "Ferun/Video/Mesh.h"
#include "Ferun/Video/Pipeline.h"
#include "Ferun/Video/PipelineManager.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/TextureManager.h"
#include "Ferun/Video/UniformBuffer.h"
#include "Ferun/Video/UniformBufferManager.h"
#include "Ferun/Video/UniformBufferPool.h"
#include "Ferun/Video/Video.h"

#include <algorithm>
#include <iterator>
#include <cmath>
#include <string>

namespace brennix::gui::world {

namespace {

struct ChartPoint {
    double x = 0.0;
    double y = 0.0;
};

// The unit direction from one point to the next; horizontal where they coincide.
ChartPoint chartDirection(const ChartPoint& from, const ChartPoint& to)
{
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 0.0) || !std::isfinite(length)) {
        return {1.0, 0.0};
    }
    return {dx / length, dy / length};
}

// Writes the pair of vertices across the point for the direction, 16 floats from out on.
float* writeChartPair(float* out, const ChartPoint& point, const ChartPoint& direction, const ferun::core::Vector& color)
{
    // The normal (dy, -dx) of a unit direction is a unit vector already.
    const double nx = direction.y * Chart::halfWidth;
    const double ny = -direction.x * Chart::halfWidth;
    const float vertices[16] = {static_cast<float>(point.x + nx), static_cast<float>(point.y + ny), 0.0f, 0.0f,
                                color.x, color.y, color.z, color.w,
                                static_cast<float>(point.x - nx), static_cast<float>(point.y - ny), 0.0f, 1.0f,
                                color.x, color.y, color.z, color.w};
    std::copy(std::begin(vertices), std::end(vertices), out);
    return out + 16;
}

} // namespace

Chart::Chart(GUI& gui) : ferun::gui::Component(gui)
{
    ferun::video::Video& video = getVideo();
    lineTexture = &video.getTextureManager().get("GUI/Line", true);
    mesh = std::make_unique<ferun::video::Mesh>(video, std::string());
    mesh->setUsage(ferun::video::Mesh::Usage::DYNAMIC);
    mesh->setPrimitiveTopology(ferun::video::PrimitiveTopology::TRIANGLE_STRIP);
    ferun::video::VertexLayout& layout = mesh->getVertices().getLayout();
    layout.addAttribute(ferun::video::VertexLayout::position, 2);
    layout.addAttribute(ferun::video::VertexLayout::textureCoordinate, 2);
    layout.addAttribute(ferun::video::VertexLayout::color, 4);
    mesh->setIndices(nullptr, false);
}

Chart::~Chart()
{
    // Frames in flight may still draw the lines.
    ferun::video::Video& video = mesh->getVideo();
    video.getDeletionQueue().add(std::move(mesh));
}

void Chart::appendSeries(std::vector<float>& vertices, const std::vector<double>& series,
                         const ferun::core::Vector& color, double width, double height)
{
    const std::size_t count = series.size();
    if (count == 0) {
        return;
    }
    const std::size_t first = vertices.size();
    vertices.resize(first + count * floatsPerPoint);
    float* out = vertices.data() + first;
    const double step = count >= 2 ? width / static_cast<double>(count - 1) : width;
    const auto point = [&](std::size_t index) {
        const double value = std::isfinite(series[index]) ? series[index] : 0.0;
        return ChartPoint{static_cast<double>(index) * step, (1.0 - value) * height};
    };
    ChartPoint incoming{1.0, 0.0};
    ChartPoint current = point(0);
    for (std::size_t index = 0; index < count; ++index) {
        const bool last = index + 1 == count;
        const ChartPoint next = last ? ChartPoint{} : point(index + 1);
        const ChartPoint outgoing = last ? ChartPoint{1.0, 0.0} : chartDirection(current, next);
        out = writeChartPair(out, current, incoming, color);
        out = writeChartPair(out, current, outgoing, color);
        // The segment's direction is the next point's incoming one.
        incoming = outgoing;
        current = next;
    }
}

void Chart::addSeries(const std::vector<double>& series, const ferun::core::Vector& color)
{
    if (series.empty()) {
        return;
    }
    lines.push_back({series, color});
    // Twenty points a second, and never faster than the whole reveal in a second.
    speed = std::min(speed, 20.0 / static_cast<double>(series.size()));
    geometryChanged = true;
}

void Chart::clear(bool animate)
{
    lines.clear();
    vertices.clear();
    geometryChanged = true;
    speed = 1.0;
    progress = animate ? 0.0 : -1.0;
}

bool Chart::isRefreshRequired() const
{
    const ferun::core::Vector& size = getSize();
    return geometryChanged || size.x != builtSize.x || size.y != builtSize.y;
}

void Chart::refresh()
{
    const ferun::core::Vector& size = getSize();
    vertices.clear();
    for (const Line& line : lines) {
        appendSeries(vertices, line.values, line.color, size.x, size.y);
    }
    builtSize = size;
    mesh->getVertices().getData() = vertices;
    uploaded = false;
    geometryChanged = false;
}

void Chart::update(double seconds)
{
    if (progress >= 0.0) {
        progress = std::min(progress + seconds * speed, 1.0);
    }
}

Chart::Uniforms Chart::getUniforms() const
{
    Uniforms uniforms;
    uniforms.transformation = gui.getProjection() * ferun::core::Math::getTranslationMatrix(getPosition());
    const double shown = progress < 0.0 ? 1.0 : progress;
    uniforms.revealPosition = static_cast<float>((getSize().x + 64.0) * shown - 32.0);
    return uniforms;
}

void Chart::render(ferun::video::CommandBuffer& commandBuffer)
{
    if (isRefreshRequired()) {
        refresh();
    }
    // A texture not on the GPU yet shows from a later frame on: uploads cannot be recorded inside
    // the GUI's render pass.
    if (!lineTexture->isBuilt()) {
        gui.requestBuild(*lineTexture);
    } else if (!vertices.empty()) {
        ferun::video::Video& video = getVideo();
        ferun::video::UniformBuffer& buffer = video.getUniformBufferManager().getPool<Uniforms>().acquire();
        buffer.update(getUniforms());
        video.getPipelineManager().get("Chart", true).bind(commandBuffer);
        buffer.bind(commandBuffer);
        lineTexture->markUsed(commandBuffer);
        lineTexture->bind(commandBuffer);
        if (!uploaded) {
            mesh->build(commandBuffer);
            uploaded = true;
        }
        mesh->bind(commandBuffer);
        mesh->draw(commandBuffer);
    }
    ferun::gui::Component::render(commandBuffer);
}

} // namespace brennix::gui::world
