#pragma once

#include "Brennix/World/Message/WorldListener.h"
#include "Ferun/GUI/Panel.h"

#include <memory>
#include <string>
#include <vector>

namespace ferun::gui {
class Button;
class Container;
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

class Chart;
class PlayerStatsContainer;
class WorldHUD;

// The players' progress over the turns: a chart of one category (total, economy, military,
// research) or a table of details, with the legend of the players beside it. A finished game is
// left from here for the main menu, or played on for one more turn. Opening it before anybody
// has won switches the game's achievements off.
class StatsPanel : public ferun::gui::Panel, public brennix::world::WorldListener {
public:
    explicit StatsPanel(GUI& gui);
    ~StatsPanel() override;

    void onBlueprintBuilt() override;
    using ferun::gui::Panel::onMessage;
    void onMessage(const ferun::gui::ComponentShownMessage& message) override;
    void onMessage(const ferun::gui::ComponentHiddenMessage& message) override;
    void onMessage(const ferun::gui::ComponentEffectEndedMessage& message) override;
    void onMessage(const ferun::gui::ComponentClickedMessage& message) override;
    using brennix::world::WorldListener::onMessage;
    void onMessage(const brennix::world::WorldCreatedMessage& message) override;

    // Marks the button as the chosen view, every other category button as not chosen.
    void selectCategory(ferun::gui::Button& button);
    void refreshPlayerRows();
    void refreshPlayerLabels();
    std::string getPlayerLabelText(const brennix::world::Player& player) const;

    Chart* getChart() const { return chart; }
    ferun::gui::Button* getDetailsButton() const { return detailsButton; }
    ferun::gui::Container* getDetailsContainer() const { return detailsContainer; }
    ferun::gui::Button* getEconomyButton() const { return economyButton; }
    ferun::gui::Button* getExitToMainMenuButton() const { return exitToMainMenuButton; }
    ferun::gui::Button* getHighlightedButton() const { return highlightedButton; }
    ferun::gui::Button* getJustOneMoreTurnButton() const { return justOneMoreTurnButton; }
    ferun::gui::Button* getMilitaryButton() const { return militaryButton; }
    ferun::gui::Container* getPlayerLabelsContainer() const { return playerLabelsContainer; }
    const std::vector<std::unique_ptr<ferun::gui::Label>>& getPlayerLabels() const { return playerLabels; }
    const std::vector<std::unique_ptr<PlayerStatsContainer>>& getPlayerRows() const { return playerRows; }
    ferun::gui::Button* getResearchButton() const { return researchButton; }
    ferun::gui::Button* getTotalButton() const { return totalButton; }

private:
    // The players of the legend and the details: not neutral, no spectators.
    std::vector<brennix::world::Player*> getListedPlayers() const;
    void showChart(ferun::gui::Button& button);
    ferun::gui::Container& getDetailsContent() const;

    Chart* chart = nullptr;
    ferun::gui::Button* detailsButton = nullptr;
    ferun::gui::Container* detailsContainer = nullptr;
    ferun::gui::Container* detailsHeadingContainer = nullptr;
    ferun::gui::Button* economyButton = nullptr;
    ferun::gui::Button* exitToMainMenuButton = nullptr;
    ferun::gui::Button* highlightedButton = nullptr;
    ferun::gui::Image* image = nullptr;
    ferun::gui::Button* justOneMoreTurnButton = nullptr;
    ferun::gui::Button* militaryButton = nullptr;
    std::vector<std::unique_ptr<ferun::gui::Label>> playerLabels;
    ferun::gui::Container* playerLabelsContainer = nullptr;
    // Children of the details' content.
    std::vector<std::unique_ptr<PlayerStatsContainer>> playerRows;
    ferun::gui::Button* researchButton = nullptr;
    ferun::gui::Button* totalButton = nullptr;
    WorldHUD& worldHUD;
};

} // namespace brennix::gui::world
