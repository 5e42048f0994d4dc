#pragma once

#include "Brennix/GUI/World/Overlay.h"
#include "Ferun/Core/Entity.h"
#include "Ferun/Core/Vector.h"

namespace brennix::world {
class Tile;
}

namespace brennix::gui::world {

// One widget of the overlay layer over one world entity, whose id it carries. Hidden until the
// layer's per-frame pass finds its tile in view; then the kind decides whether it shows, and a
// shown one (or one whose hide effect still plays) is put into its kind's container and placed
// over its anchor on the map.
class Overlay::OverlayEntity : public ferun::gui::Container, public ferun::core::Entity {
public:
    // Half a hex cell: the map's columns are 256 apart and its rows 222.
    static constexpr float width = 128;
    static constexpr float height = 111;

    OverlayEntity(Overlay& overlay, std::uint32_t id);
    ~OverlayEntity() override;

    // Whether the overlay is to be seen this frame.
    virtual bool isShown() const = 0;
    // The layer's container of the overlay's kind.
    virtual ferun::gui::Container* getContainer() const = 0;
    // The tile the overlay belongs to.
    virtual brennix::world::Tile& getTile() const = 0;
    // Places the widget over its anchor on the map.
    virtual void updateScreenPosition() = 0;

    // The per-frame step of an overlay whose tile is in view.
    void update(double seconds) override;
    // No input while the player picks a target, so that clicks fall through to the map.
    bool processInput() override;

    Overlay& getOverlay() const { return overlay; }

    // The anchor's map point lifted for the screen: 32 up, then half a row towards the viewer
    // for the tile-bound kinds, or half a row along (0, 1, 1) for the raised ones.
    static ferun::core::Vector lift(ferun::core::Vector point, bool raised);
    // A projected point (display pixels, depth) as the widget's position: divided by the GUI's
    // scale, centred on the widget's size, moved down by the offset, each rounded half away
    // from zero; w is the projection's.
    static ferun::core::Vector centerOnScreen(const ferun::core::Vector& screen, double scale,
                                              const ferun::core::Vector& size, float offset);

protected:
    // Places the widget over the map point (x, y) on the ground, or over the point as given
    // when onGround is clear (the unit's models' centre); nothing without a scene.
    void placeAt(const ferun::core::Vector& point, bool onGround, bool raised, float offset);

    Overlay& overlay;
};

} // namespace brennix::gui::world
