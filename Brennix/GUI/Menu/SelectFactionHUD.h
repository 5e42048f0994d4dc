#pragma once

#include "Ferun/GUI/Container.h"
#include "Ferun/GUI/ListListener.h"

#include <vector>

namespace ferun::gui {
class Button;
class Image;
class Label;
class List;
class ListItem;
class ScrollableContainer;
} // namespace ferun::gui

namespace brennix::gui {
class GUI;
}
namespace brennix::world {
class Faction;
}

namespace brennix::gui::menu {

class MenuScreen;

// Picks the faction of one lobby seat: the playable and auxiliary factions in a list, the chosen
// one's picture and description beside it. The seat's row presets the choice before it opens the
// HUD; OK returns to the lobby, which reads the choice.
class SelectFactionHUD : public ferun::gui::Container, public ferun::gui::ListListener {
public:
    explicit SelectFactionHUD(GUI& gui);
    ~SelectFactionHUD() override;

    void onBlueprintBuilt() override;
    using ferun::gui::Container::onMessage;
    void onMessage(const ferun::gui::ComponentShownMessage& message) override;
    void onMessage(const ferun::gui::ComponentClickedMessage& message) override;
    using ferun::gui::ListListener::onMessage;
    void onMessage(const ferun::gui::ListItemSelectedMessage& message) override;

    // Asserts "selectedFaction" while nothing is chosen.
    const brennix::world::Faction& getSelectedFaction() const;
    void setSelectedFaction(const brennix::world::Faction* faction) { selectedFaction = faction; }

    ferun::gui::Image* getFactionImage() const { return factionImage; }
    ferun::gui::ScrollableContainer* getFactionInfoContainer() const { return factionInfoContainer; }
    ferun::gui::Label* getFactionLabel() const { return factionLabel; }
    ferun::gui::List* getNavigationList() const { return navigationList; }
    ferun::gui::Button* getOKButton() const { return okButton; }

private:
    GUI& gameGUI;
    ferun::gui::Image* factionImage = nullptr;
    ferun::gui::ScrollableContainer* factionInfoContainer = nullptr;
    ferun::gui::Label* factionLabel = nullptr;
    // The items this HUD put into the list, which owns them.
    std::vector<ferun::gui::ListItem*> items;
    MenuScreen* menuScreen;
    ferun::gui::List* navigationList = nullptr;
    ferun::gui::Button* okButton = nullptr;
    const brennix::world::Faction* selectedFaction = nullptr;
};

} // namespace brennix::gui::menu
