#pragma once

#include "Ferun/GUI/Factory.h"

namespace brennix::gui {

class GUI;

// The game's component factory: the engine's names, then the game's screens, HUDs, panels and
// styled buttons, so that the game's blueprints can place them by node name.
class Factory : public ferun::gui::Factory {
public:
    // Makes a game component with the game GUI, its only constructor argument.
    template <typename T>
    class Creator : public ferun::core::BasicCreator<ferun::gui::Component, ferun::gui::GUI&> {
    public:
        explicit Creator(GUI& gui) : gui(gui) {}
        std::unique_ptr<ferun::gui::Component> create(ferun::gui::GUI&) const override
        {
            return std::make_unique<T>(gui);
        }

    private:
        GUI& gui;
    };

    explicit Factory(GUI& gui);
    ~Factory() override;

    void registerCreators() override;

private:
    template <typename T>
    void add(const std::string& name);
    template <typename T>
    void addWithBlueprint(const std::string& name, const std::string& blueprintName);

    GUI& gui;
};

} // namespace brennix::gui
