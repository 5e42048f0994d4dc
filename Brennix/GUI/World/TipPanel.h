#pragma once

#include "Brennix/GUI/World/SelectionControllerListener.h"
#include "Brennix/World/City/CityListener.h"
#include "Brennix/World/Message/WorldListener.h"
#include "Brennix/World/Quest/QuestListener.h"
#include "Brennix/World/Unit/UnitListener.h"
#include "Ferun/Core/Box.h"
#include "Ferun/Core/Timer.h"
#include "Ferun/GUI/Panel.h"

#include <memory>
#include <vector>

namespace ferun::gui {
class Button;
class Label;
} // namespace ferun::gui
namespace brennix::gui {
class GUI;
namespace tip {
class Tip;
}
} // namespace brennix::gui

namespace brennix::gui::world {

// The tutorial tips, one at a time, in a small panel the player can drag: twice a second, while
// a game is on the map and nothing covers it, the first tip of the catalogue that was never
// shown and fits the situation is recorded as shown and offered, and its target blinks until
// the panel is closed. The game GUI keeps it as its member "tipPanel". The panel evaluates on
// its timer alone: no world or selection message makes it ask the tips, so a busy turn costs it
// nothing.
class TipPanel : public ferun::gui::Panel,
                 public brennix::world::CityListener,
                 public brennix::world::quest::QuestListener,
                 public SelectionControllerListener,
                 public brennix::world::UnitListener,
                 public brennix::world::WorldListener {
public:
    static constexpr double refreshSeconds = 0.5;

    explicit TipPanel(GUI& gui);
    ~TipPanel() override;

    void onBlueprintBuilt() override;
    void update(double elapsedTime) override;
    // The cancel key closes the tip as OK does, unless the player has opened something since
    // (an aimed order, the statistics, a report, a view the tip does not explain): that goes first.
    bool processInput() override;

    using ferun::gui::Panel::onMessage;
    void onMessage(const ferun::gui::ComponentShownMessage& message) override;
    void onMessage(const ferun::gui::ComponentHiddenMessage& message) override;
    void onMessage(const ferun::gui::ComponentClickedMessage& message) override;
    using brennix::world::WorldListener::onMessage;
    void onMessage(const brennix::world::WorldDestroyedMessage& message) override;
    using brennix::world::CityListener::onMessage;
    using brennix::world::quest::QuestListener::onMessage;
    using SelectionControllerListener::onMessage;
    using brennix::world::UnitListener::onMessage;

    // Shows the first unshown tip that applies, when the panel may show one now.
    void showNextTip();
    // Whether the tip fits what the player has in front of them now: its condition, then its
    // condition for the selected city, then for the selected unit.
    bool isApplicableNow(const tip::Tip& tip) const;
    // Whether the tip may stand on screen now: over the map with its HUD, or over the full-screen
    // view it explains (the research screen's tip over the research screen, the item shop's over
    // the item shop). Over any other view (the in-game menu, the quest log) a tip stands aside,
    // so that it neither covers the view's controls nor waits unreachable behind it.
    bool isInPlace(const tip::Tip& tip) const;
    // Records the tip as shown, saves the configuration and shows the panel with it.
    void showTip(tip::Tip& tip);

    const std::vector<std::unique_ptr<tip::Tip>>& getTips() const { return tips; }
    tip::Tip* getActiveTip() const { return activeTip; }
    ferun::gui::Label* getLabel() const { return label; }
    ferun::gui::Button* getDisableTipsButton() const { return disableTipsButton; }
    ferun::gui::Button* getOKButton() const { return okButton; }

    // Where the panel stands when nothing it avoids is in the way: among the places on the
    // screen, the one that covers the least of the shown panels and, over the map, of the map's
    // middle and of the selected unit (that most of all); of equal ones, the nearest to the left
    // middle over the map, the right middle over a view.
    void place();
    // How much of what the panel avoids it would cover at the place (its top left), weighted.
    double getCover(const ferun::core::Vector& at) const;
    // Once the player has dragged the panel it stays where it was put.
    bool isDragged() const { return dragged || (placed && !(getPreferredPosition() == placedAt)); }

private:
    struct Obstacle {
        ferun::core::Box box;
        double weight;
    };

    // The panel stays in front of every screen, so that what it draws over takes no click of
    // its own: a full-screen view opened after it brings the world screen to the front.
    void keepInFront();
    // What the panel should not cover now: the shown parts of the view it explains or of the
    // world HUD, and over the map the map's middle and the selected unit.
    std::vector<Obstacle> findObstacles() const;

    GUI& gameGUI;
    std::vector<std::unique_ptr<tip::Tip>> tips;
    // Set exactly while the panel is visible.
    tip::Tip* activeTip = nullptr;
    ferun::core::Timer refreshTimer{refreshSeconds};
    ferun::gui::Label* label = nullptr;
    ferun::gui::Button* disableTipsButton = nullptr;
    ferun::gui::Button* okButton = nullptr;
    // The place the panel was last put at; another one means the player dragged it.
    ferun::core::Vector placedAt;
    bool placed = false;
    bool dragged = false;
};

} // namespace brennix::gui::world
