#pragma once

#include "Ferun/GUI/ListItem.h"

#include <cstdint>

namespace ferun::gui {
class Image;
class Label;
} // namespace ferun::gui
namespace brennix::world {
class Technology;
}
namespace brennix::gui {
class GUI;
}

namespace brennix::gui::world {

// One technology of the research screen: its upgrade's icon, its name and what is left to pay,
// with the technology's hint. Its state says whether it can be chosen, and draws it so.
class TechnologyListItem : public ferun::gui::ListItem {
public:
    enum class State : std::int32_t {
        available = 0,
        locked = 1,
        researched = 2,
        queued = 3,
    };

    TechnologyListItem(GUI& gui, brennix::world::Technology& technology);
    ~TechnologyListItem() override;

    void onBlueprintBuilt() override;
    // Only a technology that can be chosen lights up under the pointer.
    void setHovered(bool value) override;

    // Available: the button surface and the cost. Queued: the emphasised surface and the cost.
    // Researched: its own surface, no cost. Locked: greyed, no cost; the grey stays until the
    // item is made anew, since no other state sets the colours back.
    void setState(State next);
    State getState() const { return state; }

    brennix::world::Technology& getTechnology() const { return technology; }
    ferun::gui::Image* getImage() const { return image; }
    ferun::gui::Label* getNameLabel() const { return nameLabel; }
    ferun::gui::Label* getCostLabel() const { return costLabel; }

private:
    void refresh();
    void setSurfaceTexture(const char* name);

    brennix::world::Technology& technology;
    State state = State::available;
    ferun::gui::Label* costLabel = nullptr;
    ferun::gui::Image* image = nullptr;
    ferun::gui::Label* nameLabel = nullptr;
};

} // namespace brennix::gui::world
