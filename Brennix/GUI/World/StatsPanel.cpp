#include "Brennix/GUI/World/StatsPanel.h"

#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/GUI/World/Chart.h"
#include "Brennix/GUI/World/PlayerStatsContainer.h"
#include "Brennix/GUI/World/ReportPanel.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/World/Notification/Notification.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Statistics.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Message/WorldMessage.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Color.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/Core/XMLParser.h"
#include "Ferun/GUI/Button.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/Image.h"
#include "Ferun/GUI/Label.h"

#include <algorithm>
#include <cmath>

namespace brennix::gui::world {

namespace bw = brennix::world;

StatsPanel::StatsPanel(GUI& gui) : ferun::gui::Panel(gui, nullptr), worldHUD(*gui.getWorldScreen()->getWorldHUD())
{
    registerComponent("chart", chart);
    registerComponent("chartFrame", chartFrame);
    registerComponent("chartNoteLabel", chartNoteLabel);
    registerComponent("detailsButton", detailsButton);
    registerComponent("detailsContainer", detailsContainer);
    registerComponent("detailsHeadingContainer", detailsHeadingContainer);
    registerComponent("economyButton", economyButton);
    registerComponent("exitToMainMenuButton", exitToMainMenuButton);
    registerComponent("image", image);
    registerComponent("justOneMoreTurnButton", justOneMoreTurnButton);
    registerComponent("militaryButton", militaryButton);
    registerComponent("playerLabelsContainer", playerLabelsContainer);
    registerComponent("researchButton", researchButton);
    registerComponent("totalButton", totalButton);
    applyOwnBlueprint(&gui.getBlueprintManager().get("World/StatsPanel", true));
    setVisible(false, false, false);
    getListeners().add(static_cast<ferun::gui::ComponentListener&>(*this));
    worldHUD.getWorld().getListeners().add(*this);
}

StatsPanel::~StatsPanel()
{
    worldHUD.getWorld().getListeners().remove(*this);
    playerValueLabels.clear();
    playerLabels.clear();
    playerRows.clear();
}

void StatsPanel::onBlueprintBuilt()
{
    ferun::gui::Panel::onBlueprintBuilt();
    for (ferun::gui::Button* button : {detailsButton, economyButton, exitToMainMenuButton, justOneMoreTurnButton,
                                       militaryButton, researchButton, totalButton}) {
        button->getListeners().add(static_cast<ferun::gui::ComponentListener&>(*this));
    }
}

std::vector<bw::Player*> StatsPanel::getListedPlayers() const
{
    std::vector<bw::Player*> listed;
    worldHUD.getWorld().getPlayerManager().forEach([&listed](bw::Player& player) {
        if (!player.isNeutral() && !player.isSpectator()) {
            listed.push_back(&player);
        }
    });
    return listed;
}

ferun::gui::Container& StatsPanel::getDetailsContent() const
{
    auto* content = dynamic_cast<ferun::gui::ContentContainer*>(detailsContainer);
    return content != nullptr && content->getContent() != nullptr ? *content->getContent() : *detailsContainer;
}

void StatsPanel::selectCategory(ferun::gui::Button& button)
{
    for (ferun::gui::Button* category : {detailsButton, economyButton, militaryButton, researchButton, totalButton}) {
        category->setKeepHighlighted(false);
        category->setHighlighted(false);
    }
    button.setKeepHighlighted(true);
    button.setHighlighted(true);
    highlightedButton = &button;
}

void StatsPanel::onMessage(const bw::WorldCreatedMessage&)
{
    if (!isOnMainThread(*this)) {
        return;
    }
    setVisible(false, true, true);
    refreshPlayerRows();
    selectCategory(*totalButton);
}

bool StatsPanel::processInput()
{
    if (isVisible()) {
        for (const char* control : {"Controls/OpenCompendiumScreen", "Controls/OpenQuestsScreen", "Controls/OpenResearchScreen"}) {
            if (isControlPressed(*this, control)) {
                setVisible(false, true, true);
                return false;
            }
        }
    }
    return ferun::gui::Panel::processInput();
}

void StatsPanel::setSideRegionsAside(bool aside)
{
    if (!aside) {
        for (ferun::gui::Component* region : regionsAside) {
            region->setVisible(true, false, false);
        }
        regionsAside.clear();
        return;
    }
    for (ferun::gui::Component* region : worldHUD.getChildren()) {
        const std::string& name = region->getName();
        if ((name == "leftPanelsLayer" || name == "rightColumnLayer" || name == "topLeftColumnLayer") &&
            region->isVisible()) {
            region->setVisible(false, false, false);
            regionsAside.push_back(region);
        }
    }
}

void StatsPanel::onMessage(const ferun::gui::ComponentShownMessage& message)
{
    if (&message.component != this) {
        return;
    }
    setSideRegionsAside(true);
    bw::World& world = worldHUD.getWorld();
    if (!world.getPlayerManager().hasWinner()) {
        worldHUD.disableAchievements();
    }
    const bw::Player* controlled = world.findControlledPlayer();
    exitToMainMenuButton->setVisible(controlled != nullptr && (controlled->isLost() || controlled->isWon()), true,
                                     true);
    // The chosen view is made again, without the lines' reveal.
    ferun::gui::Button& current = highlightedButton != nullptr ? *highlightedButton : *totalButton;
    getListeners().send(ferun::gui::ComponentClickedMessage(current));
}

void StatsPanel::onMessage(const ferun::gui::ComponentHiddenMessage& message)
{
    if (&message.component == this) {
        chart->setProgressive(false);
        setSideRegionsAside(false);
    }
}

void StatsPanel::onMessage(const ferun::gui::ComponentEffectEndedMessage& message)
{
    if (&message.component == this && isVisible()) {
        chart->setProgressive(true);
    }
}

void StatsPanel::showChart(ferun::gui::Button& button)
{
    chart->clear(&button != highlightedButton);
    selectCategory(button);
    const bool withSpectators = &button == economyButton;
    bool anyTurn = false;
    worldHUD.getWorld().getPlayerManager().forEach([&](bw::Player& player) {
        if (player.isNeutral() || (!withSpectators && player.isSpectator())) {
            return;
        }
        const bw::Statistics& statistics = player.getStatistics();
        std::vector<double> series = getChart(statistics, &button);
        // After the first turn a player has one value: it holds across the chart as a level line
        // (a line of one point has no length, and the chart would show only the legend).
        if (series.size() == 1) {
            series.push_back(series.front());
        }
        anyTurn = anyTurn || !series.empty();
        chart->addSeries(series, player.getColor());
    });
    detailsContainer->setVisible(false, true, true);
    chartFrame->setVisible(true, true, true);
    chart->setVisible(true, true, true);
    // The figures come at the end of each turn: before the first has ended the chart says so.
    chartNoteLabel->setVisible(!anyTurn, true, false);
    refreshPlayerLabels();
    refreshPlayerValues(&button);
}

std::vector<double> StatsPanel::getChart(const bw::Statistics& statistics, const ferun::gui::Button* category) const
{
    return category == economyButton    ? statistics.getEconomyChart()
           : category == militaryButton ? statistics.getMilitaryChart()
           : category == researchButton ? statistics.getResearchChart()
                                        : statistics.getTotalChart();
}

void StatsPanel::refreshPlayerValues(const ferun::gui::Button* category)
{
    playerValueLabels.clear();
    if (category == nullptr) {
        return;
    }
    // The chart's own box in the frame; before the first layout, the one its blueprint asks for.
    ferun::core::Vector size = chart->getSize();
    if (size.x <= 0 || size.y <= 0) {
        size = chart->getPreferredSize() - chart->getNearMargin() - chart->getFarMargin();
    }
    const ferun::core::Vector& corner = chart->getNearMargin();
    constexpr float lineHeight = 22.0f;
    std::vector<ferun::gui::Label*> stacked;
    for (bw::Player* player : getListedPlayers()) {
        const bw::Statistics& statistics = player->getStatistics();
        const std::vector<double> figures = category == economyButton    ? statistics.getEconomy()
                                            : category == militaryButton ? statistics.getMilitary()
                                            : category == researchButton ? statistics.getResearch()
                                                                         : statistics.getTotals();
        const std::vector<double> shares = getChart(statistics, category);
        if (figures.empty() || shares.empty() || !std::isfinite(figures.back())) {
            continue;
        }
        auto label = std::make_unique<ferun::gui::Label>(gui);
        label->setInteractive(false);
        label->setWordWrap(false);
        // Wrapping its content in both directions: a fixed size would hold the margin that places it.
        label->setPreferredSize(ferun::core::Vector(wrapContent, wrapContent, 0, 1));
        label->setCaption(ferun::core::UTF32String(std::to_string(std::lround(figures.back()))));
        const ferun::core::Vector& color = player->getColor();
        label->setColor(ferun::core::Color(color.x, color.y, color.z, color.w));
        label->rearrange();
        // At the line's right end, just above it.
        const double share = std::clamp(std::isfinite(shares.back()) ? shares.back() : 0.0, 0.0, 1.0);
        const float x = corner.x + size.x - label->getSize().x - 6;
        const float y = corner.y + static_cast<float>((1.0 - share) * size.y) - lineHeight;
        label->setMargin(ferun::core::Vector(x, y, 0, 1), ferun::core::Vector(0, 0, 0, 1));
        chartFrame->addChild(*label);
        stacked.push_back(label.get());
        playerValueLabels.push_back(std::move(label));
    }
    // Close figures stand one above the other, all within the frame.
    std::stable_sort(stacked.begin(), stacked.end(),
                     [](const ferun::gui::Label* a, const ferun::gui::Label* b) {
                         return a->getNearMargin().y < b->getNearMargin().y;
                     });
    float next = 0.0f;
    for (ferun::gui::Label* label : stacked) {
        ferun::core::Vector at = label->getNearMargin();
        at.y = std::max(at.y, next);
        label->setMargin(at, ferun::core::Vector(0, 0, 0, 1));
        next = at.y + lineHeight;
    }
    float last = chartFrame->getPreferredSize().y - lineHeight;
    for (auto label = stacked.rbegin(); label != stacked.rend(); ++label) {
        ferun::core::Vector at = (*label)->getNearMargin();
        at.y = std::max(0.0f, std::min(at.y, last));
        (*label)->setMargin(at, ferun::core::Vector(0, 0, 0, 1));
        last = at.y - lineHeight;
    }
}

void StatsPanel::onMessage(const ferun::gui::ComponentClickedMessage& message)
{
    if (&message.component == detailsButton) {
        selectCategory(*detailsButton);
        for (const std::unique_ptr<PlayerStatsContainer>& row : playerRows) {
            row->refresh();
        }
        chart->setVisible(false, true, true);
        chartFrame->setVisible(false, true, true);
        detailsContainer->setVisible(true, true, true);
        refreshPlayerLabels();
        refreshPlayerValues(nullptr);
    } else if (&message.component == economyButton || &message.component == militaryButton ||
               &message.component == researchButton || &message.component == totalButton) {
        showChart(static_cast<ferun::gui::Button&>(message.component));
    } else if (&message.component == exitToMainMenuButton) {
        worldHUD.getWorldScreen().returnToMenu();
    } else if (&message.component == justOneMoreTurnButton) {
        setVisible(false, true, true);
        worldHUD.getReportPanel()->showNextReport();
    }
}

void StatsPanel::refreshPlayerRows()
{
    for (std::unique_ptr<PlayerStatsContainer>& row : playerRows) {
        row->removeFromParent();
        gui.addToDeletionQueue(std::move(row));
    }
    playerRows.clear();
    ferun::gui::Container& content = getDetailsContent();
    for (bw::Player* player : getListedPlayers()) {
        auto row = std::make_unique<PlayerStatsContainer>(worldHUD.getGameGUI(), *player);
        content.addChild(*row);
        playerRows.push_back(std::move(row));
    }
}

void StatsPanel::refreshPlayerLabels()
{
    playerLabels.clear();
    for (bw::Player* player : getListedPlayers()) {
        auto label = std::make_unique<ferun::gui::Label>(gui);
        // A line of the default font stands 21 high: at 22 each line of the legend is whole, and
        // stands beside its player's row of the details.
        label->setPreferredSize(ferun::core::Vector(-1, 22, 0, 1));
        label->setCaption(ferun::core::UTF32String(getPlayerLabelText(*player)));
        playerLabelsContainer->addChild(*label);
        playerLabels.push_back(std::move(label));
    }
    // Beside the details the legend clears the table's heading row.
    const float top = chart->isVisible() ? 0.0f : 24.0f;
    const ferun::core::Vector corner(0, top, 0, 1);
    playerLabelsContainer->setMargin(corner, corner);
}

std::string StatsPanel::getPlayerLabelText(const bw::Player& player) const
{
    std::string text = "<hint>" + player.getFaction().getLocalizedName() + "</hint>" +
                       bw::Notification::getIconMarkup(&player) + " <hint/>" +
                       ferun::core::XMLParser::escape(player.getName());
    if (player.isWon()) {
        text += " <hint><string name='GUI/Victorious'/></hint><icon texture='Icons/Notifications/PlayerWon' height='20'/>";
    } else if (player.isLost()) {
        text += " <hint><string name='GUI/Defeated'/></hint><icon texture='Icons/Notifications/PlayerLost' height='20'/>";
    }
    return text;
}

} // namespace brennix::gui::world
