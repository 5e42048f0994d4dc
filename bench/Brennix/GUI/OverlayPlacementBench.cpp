#include "Brennix/GUI/World/OverlayEntity.h"
#include "Ferun/GUI/Container.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/Scene/Camera.h"
#include "Ferun/Scene/Scene.h"

#include "Support/BenchVideo.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

// One frame of the map overlays' placement with 500 unit overlays and 50 city overlays in view:
// each widget is put back into its layer and placed by the layer's rule (anchor lifted, projected
// by the scene's camera, centred on the widget's size in GUI units), beside a bare projection of
// the same 550 points. The difference is what the layer adds to the camera's own arithmetic.

namespace {

using brennix::gui::world::Overlay;
using ferun::core::Vector;

constexpr int overlaidUnits = 500;
constexpr int overlaidCities = 50;

struct OverlaidMap {
    OverlaidMap() : scene(ferun::bench::getVideo().get(), nullptr), camera(&scene)
    {
        // Looking down at a 24 x 24 cell stretch of the map from the game's usual angle.
        camera.setPerspective(true);
        camera.setFrustum({-0.6f, 4000.0f, -0.8f, 1.0f, 0.8f, 0.6f});
        camera.setPosition(Vector(3072, -1500, 2600, 1));
        camera.lookAt(Vector(3072, 2664, 0, 1), Vector(0, 0, 1, 0));
        scene.setCamera(&camera);
        for (int index = 0; index < overlaidUnits + overlaidCities; ++index) {
            const float column = static_cast<float>(index % 24);
            const float row = static_cast<float>(index / 24);
            anchors.emplace_back(column * 256 + (static_cast<int>(row) % 2) * 128, row * 222, 40, 1);
        }
    }

    ferun::scene::Scene scene;
    ferun::scene::Camera camera;
    std::vector<Vector> anchors;
};

OverlaidMap& overlaidMap()
{
    static OverlaidMap instance;
    return instance;
}

void OverlayPlacementFrame(benchmark::State& state)
{
    OverlaidMap& world = overlaidMap();
    ferun::video::Video& video = ferun::bench::getVideo().get();
    ferun::gui::GUI gui(video.getCore(), video);
    gui.initialize();
    gui.setPreferredSize(Vector(1920, 1080, 0, 1));
    ferun::gui::Container units(gui);
    ferun::gui::Container cities(gui);
    std::vector<std::unique_ptr<ferun::gui::Container>> widgets;
    for (int index = 0; index < overlaidUnits + overlaidCities; ++index) {
        widgets.push_back(std::make_unique<ferun::gui::Container>(gui));
        widgets.back()->setPreferredSize(Vector(Overlay::OverlayEntity::width, Overlay::OverlayEntity::height, 0, 1));
        widgets.back()->setSize(widgets.back()->getPreferredSize());
    }
    for (auto _ : state) {
        units.removeAllChildren();
        cities.removeAllChildren();
        for (std::size_t index = 0; index < widgets.size(); ++index) {
            const bool unit = index < overlaidUnits;
            ferun::gui::Container& layer = unit ? units : cities;
            ferun::gui::Container& widget = *widgets[index];
            layer.addChild(widget);
            layer.setRearrangeRequired(false);
            const Vector screen = world.camera.project(Overlay::OverlayEntity::lift(world.anchors[index], unit));
            widget.setPreferredPosition(
                Overlay::OverlayEntity::centerOnScreen(screen, gui.getScale(), widget.getSize(), unit ? -10.0f : 0.0f));
            widget.updatePosition();
        }
        benchmark::DoNotOptimize(widgets.back()->getPosition());
    }
    units.removeAllChildren();
    cities.removeAllChildren();
    state.counters["overlays"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * (overlaidUnits + overlaidCities), benchmark::Counter::kIsRate);
}
BENCHMARK(OverlayPlacementFrame)->Unit(benchmark::kMicrosecond);

// The camera's projection of the same points, nothing else.
void BareProjectionFrame(benchmark::State& state)
{
    OverlaidMap& world = overlaidMap();
    for (auto _ : state) {
        for (const Vector& anchor : world.anchors) {
            benchmark::DoNotOptimize(world.camera.project(anchor));
        }
    }
    state.counters["overlays"] = benchmark::Counter(static_cast<double>(state.iterations()) * world.anchors.size(),
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(BareProjectionFrame)->Unit(benchmark::kMicrosecond);

} // namespace
