#pragma once

#include "Brennix/Scene/Overlay/OverlayModel.h"
#include "Ferun/Core/Matrix.h"
#include "Ferun/Core/Vector.h"
#include "Ferun/Scene/Container.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace brennix::world {
struct Path;
class Tile;
} // namespace brennix::world

namespace brennix::scene::overlay {

class OverlayMesh;

// The path a unit would take to the hovered tile: a smooth ribbon through its tiles (travel
// curve), a spinning badge and a pole where each turn of movement ends, and an arrow to the unit
// the path ends by attacking or capturing. Green for a plain move, red for an attack, blue for a
// capture. Curve and badges are flat; poles and arrow stand in the scene.
class MovementLine : public ferun::scene::Container {
public:
    // The ribbon through the path, fading near its ends and at each turn end.
    class TravelCurve : public OverlayModel {
    public:
        // Overlay camera's model-view-projection; the colour and the running time.
        struct Uniforms {
            ferun::core::Matrix transformation;
            ferun::core::Vector color;
            float time = 0;

            static constexpr std::uint64_t getVertexUniformsSize() { return 64; }
            static constexpr std::uint64_t getFragmentUniformsSize() { return 20; }
        };

        TravelCurve(Overlay& root, MovementLine& line);
        ~TravelCurve() override;
        // A Catmull-Rom ribbon 64 wide through the line's points, ten samples a segment.
        void rebuild();
        void updateUniforms(ferun::video::UniformBuffer& uniformBuffer) override;
        OverlayMesh& getOverlayMesh() const { return *generated; }

        float time = 0;

    private:
        std::unique_ptr<OverlayMesh> generated;
        MovementLine& line;
    };

    // The badges where turns end, spinning once every 20 s.
    class TurnCounters : public OverlayModel {
    public:
        // Overlay camera's model-view-projection and the spin in radians; the colour.
        struct Uniforms {
            ferun::core::Matrix transformation;
            float angle = 0;
            ferun::core::Vector color;

            static constexpr std::uint64_t getVertexUniformsSize() { return 68; }
            static constexpr std::uint64_t getFragmentUniformsSize() { return 16; }
        };

        TurnCounters(Overlay& root, MovementLine& line);
        ~TurnCounters() override;
        // One 128 x 128 quad a turn end.
        void rebuild();
        void updateUniforms(ferun::video::UniformBuffer& uniformBuffer) override;
        OverlayMesh& getOverlayMesh() const { return *generated; }

        float phase = 0;

    private:
        std::unique_ptr<OverlayMesh> generated;
        MovementLine& line;
    };

    // A pole 16 wide and 256 high on the ground at each turn end.
    class TurnCounterLines : public OverlayModel {
    public:
        TurnCounterLines(Overlay& root, MovementLine& line);
        ~TurnCounterLines() override;
        void rebuild();
        OverlayMesh& getOverlayMesh() const { return *generated; }

    private:
        std::unique_ptr<OverlayMesh> generated;
        MovementLine& line;
    };

    // The arrow from the last path tile to the attacked or captured unit, 32 above the ground.
    class AttackArrow : public OverlayModel {
    public:
        AttackArrow(Overlay& root, MovementLine& line);
        ~AttackArrow() override;
        // Identical ends fail "length > 0".
        void set(const world::Tile& from, const world::Tile& to);
        OverlayMesh& getOverlayMesh() const { return *generated; }

    private:
        std::unique_ptr<OverlayMesh> generated;
    };

    explicit MovementLine(Overlay& root);
    ~MovementLine() override;

    // Null or an empty path hides the line.
    void set(const world::Path* path);

    void update(double frameTime) override;

    AttackArrow& getAttackArrow() const { return *attackArrow; }
    TravelCurve& getTravelCurve() const { return *travelCurve; }
    TurnCounterLines& getTurnCounterLines() const { return *turnCounterLines; }
    TurnCounters& getTurnCounters() const { return *turnCounters; }
    const std::vector<ferun::core::Vector>& getPoints() const { return points; }
    const std::vector<ferun::core::Vector>& getTurnEnds() const { return turnEnds; }
    Overlay& getRoot() const { return root; }

private:
    std::unique_ptr<AttackArrow> attackArrow;
    std::vector<ferun::core::Vector> points;
    std::vector<ferun::core::Vector> turnEnds;
    Overlay& root;
    std::unique_ptr<TravelCurve> travelCurve;
    std::unique_ptr<TurnCounterLines> turnCounterLines;
    std::unique_ptr<TurnCounters> turnCounters;
};

} // namespace brennix::scene::overlay
