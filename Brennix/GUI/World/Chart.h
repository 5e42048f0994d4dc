#pragma once

#include "Ferun/Core/Matrix.h"
#include "Ferun/Core/Vector.h"
#include "Ferun/GUI/Component.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ferun::video {
class Mesh;
class Texture;
} // namespace ferun::video

namespace brennix::gui {
class GUI;
}

namespace brennix::gui::world {

// Lines of values from 0 to 1 across the component's rectangle, one per series in its own
// colour, revealed from left to right. Every series shares one vertex list, drawn as one strip
// by the pipeline "Chart" with the texture "GUI/Line" across each line's width; the pipeline
// hides what lies right of the reveal position. The vertices are made from the size the chart
// has when it is drawn (or refreshed), so series added while it is hidden or not laid out yet
// fit it once it shows.
class Chart : public ferun::gui::Component {
public:
    // The draw's constants: where vertices go on the screen, then the reveal position along x in
    // the chart's units.
    struct Uniforms {
        ferun::core::Matrix transformation;
        float revealPosition = 0.0f;

        static constexpr std::uint64_t getVertexUniformsSize() { return 64; }
        static constexpr std::uint64_t getFragmentUniformsSize() { return 4; }
    };

    // Position (2), texture coordinate (2), colour (4); four vertices a point.
    static constexpr std::size_t floatsPerVertex = 8;
    static constexpr std::size_t floatsPerPoint = 4 * floatsPerVertex;
    // Half the lines' width, in the chart's units.
    static constexpr double halfWidth = 2.0;

    explicit Chart(GUI& gui);
    ~Chart() override;

    // Appends the line of one value per turn (values outside 0..1 are drawn where they fall; a
    // value that is not a number lies at 0). An empty series draws nothing.
    void addSeries(const std::vector<double>& series, const ferun::core::Vector& color);
    // Removes every line; with animate the next lines are revealed from the left, without it
    // they show at once.
    void clear(bool animate);

    // The vertices of the current series for the current size.
    void refresh() override;
    void update(double seconds) override;
    void render(ferun::video::CommandBuffer& commandBuffer) override;

    // The vertices of the points of one series in a box of the size, appended: for each point
    // the pair across its incoming direction and the pair across its outgoing one (the first
    // point comes in and the last goes out horizontally). A segment without length (a chart of
    // no width) takes the horizontal direction, so no direction is ever divided by zero.
    static void appendSeries(std::vector<float>& vertices, const std::vector<double>& series,
                             const ferun::core::Vector& color, double width, double height);

    Uniforms getUniforms() const;
    const std::vector<float>& getVertices() const { return vertices; }
    std::size_t getSeriesCount() const { return lines.size(); }
    double getRevealSpeed() const { return speed; }
    // Negative while no reveal runs.
    double getProgress() const { return progress; }
    bool isGeometryChanged() const { return geometryChanged; }
    ferun::video::Mesh* getMesh() const { return mesh.get(); }

private:
    struct Line {
        std::vector<double> values;
        ferun::core::Vector color;
    };

    bool isRefreshRequired() const;

    std::vector<Line> lines;
    std::vector<float> vertices;
    std::unique_ptr<ferun::video::Mesh> mesh;
    ferun::video::Texture* lineTexture = nullptr;
    // The size the vertices were made for.
    ferun::core::Vector builtSize{0, 0, 0, 1};
    bool geometryChanged = true;
    bool uploaded = false;
    double speed = 0.0;
    double progress = 0.0;
};

} // namespace brennix::gui::world
