#pragma once

#include "Ferun/GUI/ContentContainer.h"

#include <cstdint>

namespace ferun::gui {

// One entry of a list: its index there as its ID, and whether it can be selected.
class ListItem : public ContentContainer {
public:
    static constexpr std::uint32_t noID = 0xFFFFFFFFu;

    explicit ListItem(GUI& gui);
    ListItem(GUI& gui, ferun::core::Blueprint* blueprint);

    void deserializeNode(const Node& node) override;
    void playSound(ferun::audio::CachedSound* sound) override;
    virtual void setEnabled(bool value) { enabled = value; }

    bool isEnabled() const { return enabled; }
    std::uint32_t getID() const { return id; }
    // Only the list numbers its items.
    void setID(std::uint32_t value) { id = value; }

protected:
    ListItem(GUI& gui, WithoutBlueprint);

private:
    bool enabled = true;
    std::uint32_t id = noID;
};

} // namespace ferun::gui
