#pragma once

#include "Brennix/World/PlayerListener.h"
#include "Ferun/GUI/ContentContainer.h"

namespace ferun::gui {
class Image;
class Label;
} // namespace ferun::gui
namespace brennix::world {
class Player;
}
namespace brennix::gui {
class GUI;
}

namespace brennix::gui::world {

class WorldHUD;

// The small box of the world HUD with what the controlled player researches: the icon and name
// of the head of its queue with the turns and points left, and the technology's hint; or that
// nothing is being researched. The world HUD opens the research screen when it is clicked.
class ResearchingTechnologyContainer : public ferun::gui::ContentContainer, public brennix::world::PlayerListener {
public:
    explicit ResearchingTechnologyContainer(GUI& gui);
    ~ResearchingTechnologyContainer() override;

    void onBlueprintBuilt() override;
    using brennix::world::PlayerListener::onMessage;
    void onMessage(const brennix::world::PlayerUpdatedMessage& message) override;

    void refresh(brennix::world::Player& player);

    ferun::gui::Image* getImage() const { return image; }
    ferun::gui::Label* getLabel() const { return label; }
    const std::string& getHintText() const { return hintText; }

private:
    WorldHUD& worldHUD;
    std::string hintText;
    ferun::gui::Image* image = nullptr;
    ferun::gui::Label* label = nullptr;
};

} // namespace brennix::gui::world
