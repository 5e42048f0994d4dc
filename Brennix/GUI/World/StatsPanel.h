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
class Statistics;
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
    // The keys of the views whose buttons leave with the side panels close the statistics first,
    // so that the buttons, back, open their views.
    bool processInput() override;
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
    // At the right end of each listed player's line, its last figure in the chart's category
    // (unscaled), in the player's colour; none for the details, which show their own.
    void refreshPlayerValues(const ferun::gui::Button* category);
    // A player's line of the category's chart: each turn's figure as a share of the best.
    std::vector<double> getChart(const brennix::world::Statistics& statistics, const ferun::gui::Button* category) const;
    std::string getPlayerLabelText(const brennix::world::Player& player) const;

    Chart* getChart() const { return chart; }
    ferun::gui::Label* getChartNoteLabel() const { return chartNoteLabel; }
    const std::vector<std::unique_ptr<ferun::gui::Label>>& getPlayerValueLabels() const { return playerValueLabels; }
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
    // While the panel is open, the HUD's side regions it would stand over leave, and come back
    // when it closes.
    void setSideRegionsAside(bool aside);

    Chart* chart = nullptr;
    // The chart's ground and lines, with the note over it.
    ferun::gui::Container* chartFrame = nullptr;
    ferun::gui::Label* chartNoteLabel = nullptr;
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
    std::vector<std::unique_ptr<ferun::gui::Label>> playerValueLabels;
    std::vector<ferun::gui::Component*> regionsAside;
    // Children of the details' content.
    std::vector<std::unique_ptr<PlayerStatsContainer>> playerRows;
    ferun::gui::Button* researchButton = nullptr;
    ferun::gui::Button* totalButton = nullptr;
    WorldHUD& worldHUD;
};

} // namespace brennix::gui::world
