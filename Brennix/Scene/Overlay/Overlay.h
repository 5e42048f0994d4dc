#pragma once

#include "Ferun/Core/Matrix.h"
#include "Ferun/Core/Vector.h"
#include "Ferun/Scene/Container.h"
#include "Ferun/Scene/View.h"
#include "Ferun/Video/DefaultUniforms.h"

#include <cstdint>
#include <memory>
#include <string>

namespace brennix::scene {
class Scene;
}

namespace brennix::scene::overlay {

class ActionHighlights;
class AttackHighlights;
class Borders;
class CliffHighlights;
class Grid;
class MovementArea;
class MovementLine;
class QuestHighlights;
class RallyLine;
class SelectionCircle;
class TargetCircle;
class TileMarkers;
class TipHighlights;

// Everything drawn over the 3-D map to explain it, made once per scene. Flat overlays lie in the
// map plane and are drawn with the root's own camera (the scene camera seeing a quarter more to
// every side) into the "Overlay" layer, which the root's full-screen quad lays onto the terrain;
// the others are ordinary models drawn with the scene camera. The GUI reaches each overlay
// through the root and calls its setter on the main thread; borders, cliff highlights, the
// players' tile markers and the grid follow the world and the settings by themselves.
class Overlay : public ferun::scene::Container, public ferun::scene::View {
public:
    // The composite quad's constants: nothing for the vertex stage, the scene camera's inverse
    // matrices, the overlay camera's matrices and the map extent for the fragment stage.
    struct Uniforms {
        std::uint8_t vertexPlaceholder[4]{};
        ferun::core::Matrix inverseProjection;
        ferun::core::Matrix inverseView;
        ferun::core::Matrix overlayProjection;
        ferun::core::Matrix overlayView;
        ferun::core::Vector mapExtent;

        static constexpr std::uint64_t getVertexUniformsSize() { return 1; }
        static constexpr std::uint64_t getFragmentUniformsSize() { return 272; }
    };

    explicit Overlay(Scene& scene);
    ~Overlay() override;

    // "Video/ShowCliffHighlights" and "Video/ShowGrid" from the configuration.
    void applySettings();
    // Lets go of everything that hangs on the scene tiles and of the world-driven tiles, before
    // the scene makes its tiles afresh (the world announces its tiles again after that).
    void clearTiles();

    // The overlay camera follows the scene camera with its lateral bounds scaled by 1.25.
    void update(double frameTime) override;
    void updateUniforms(ferun::video::UniformBuffer& uniformBuffer) override;
    // The tree walk: the children as any container's, and the grid also while hidden, so that
    // the overlay layer's pass runs (and clears it) every frame; no flat overlay of an earlier
    // frame stays on the map.
    void render() override;
    void render(ferun::video::CommandBuffer& commandBuffer) override;

    ferun::scene::Camera* getCamera() const override { return camera.get(); }
    ferun::scene::Light* getLight() const override { return nullptr; }
    ferun::scene::ShadowMap* getShadowMap() const override { return nullptr; }

    // The plain uniforms of a model: its world matrix then the view-projection of the overlay
    // camera (flat) or the scene camera, and its colour.
    ferun::video::DefaultUniforms getDefaultUniforms(const ferun::scene::Component& model, bool flat) const;
    // The world matrix then the overlay camera's view-projection.
    ferun::core::Matrix getFlatTransformation(const ferun::scene::Component& model) const;
    // A named colour of the core's colour manager with its alpha replaced (alpha < 0 keeps it).
    ferun::core::Vector getNamedColor(const std::string& name, float alpha) const;
    // G(p): the terrain height at the map point, never below the water line -16.
    float getGroundLevel(const ferun::core::Vector& point) const;

    Scene& getGameScene() const { return gameScene; }
    ferun::scene::Camera& getOverlayCamera() const { return *camera; }
    ActionHighlights& getActionHighlights() const { return *actionHighlights; }
    AttackHighlights& getAttackHighlights() const { return *attackHighlights; }
    Borders& getBorders() const { return *borders; }
    CliffHighlights& getCliffHighlights() const { return *cliffHighlights; }
    Grid& getGrid() const { return *grid; }
    MovementArea& getMovementArea() const { return *movementArea; }
    MovementLine& getMovementLine() const { return *movementLine; }
    QuestHighlights& getQuestHighlights() const { return *questHighlights; }
    RallyLine& getRallyLine() const { return *rallyLine; }
    SelectionCircle& getSelectionCircle() const { return *selectionCircle; }
    TargetCircle& getTargetCircle() const { return *targetCircle; }
    TileMarkers& getTileMarkers() const { return *tileMarkers; }
    TipHighlights& getTipHighlights() const { return *tipHighlights; }

private:
    std::unique_ptr<ActionHighlights> actionHighlights;
    std::unique_ptr<AttackHighlights> attackHighlights;
    std::unique_ptr<Borders> borders;
    std::unique_ptr<ferun::scene::Camera> camera;
    std::unique_ptr<CliffHighlights> cliffHighlights;
    std::unique_ptr<Grid> grid;
    std::unique_ptr<MovementArea> movementArea;
    std::unique_ptr<MovementLine> movementLine;
    std::unique_ptr<QuestHighlights> questHighlights;
    std::unique_ptr<RallyLine> rallyLine;
    Scene& gameScene;
    std::unique_ptr<SelectionCircle> selectionCircle;
    std::unique_ptr<TargetCircle> targetCircle;
    std::unique_ptr<TileMarkers> tileMarkers;
    std::unique_ptr<TipHighlights> tipHighlights;
};

} // namespace brennix::scene::overlay
