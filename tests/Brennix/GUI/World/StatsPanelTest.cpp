#include "Brennix/GUI/World/Chart.h"
#include "Brennix/GUI/World/CompendiumHUD.h"
#include "Brennix/GUI/World/FullScreenView.h"
#include "Brennix/GUI/World/PlayerStatsContainer.h"
#include "Brennix/GUI/World/ReportPanel.h"
#include "Brennix/GUI/World/StatsPanel.h"
#include "Brennix/GUI/World/TechnologyListItem.h"
#include "Brennix/World/City/Research.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/PlayerListener.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Statistics.h"
#include "Brennix/World/Message/WorldListener.h"
#include "Brennix/World/Message/WorldMessage.h"
#include "Brennix/World/Type/City/BuildingTypeManager.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/Core/Version.h"
#include "Ferun/GUI/Button.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/Input/Event.h"
#include "Ferun/Input/EventQueue.h"
#include "Ferun/Input/Input.h"
#include "Ferun/Input/Keyboard.h"
#include "Ferun/Video/FontManager.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/Video.h"

#include "Brennix/GUI/Support/HUDPanels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace bw = brennix::world;
using brennix::gui::world::Chart;
using brennix::gui::world::StatsPanel;
using brennix::test::HUDPanels;

StatsPanel& statsPanel() { return *HUDPanels::hud().getStatsPanel(); }
Chart& chart() { return *statsPanel().getChart(); }

// The parameters' updates the world's listeners hear.
class ParametersUpdates : public bw::WorldListener {
public:
    ParametersUpdates() { HUDPanels::world().getListeners().add(*this); }
    ~ParametersUpdates() override { HUDPanels::world().getListeners().remove(*this); }
    using bw::WorldListener::onMessage;
    void onMessage(const bw::WorldParametersUpdatedMessage&) override { ++count; }
    int count = 0;
};

// One whole frame drawn as the main loop draws it.
void drawChartFrame()
{
    ferun::video::Video& video = *HUDPanels::application().getVideo();
    HUDPanels::gui().rearrange();
    video.getFontManager().buildAll(1);
    HUDPanels::gui().render();
    video.getRenderer().submitFrame();
    video.getRenderer().waitForDeviceToIdle();
}

void closeStatsPanel()
{
    statsPanel().setVisible(false, true, false);
    HUDPanels::world().getWorldParameters().achievementsEnabled = true;
}

// Points (x, y) of the vertices, one pair of floats per vertex.
std::vector<float> chartPositions(const std::vector<float>& vertices)
{
    std::vector<float> positions;
    for (std::size_t at = 0; at + 1 < vertices.size(); at += Chart::floatsPerVertex) {
        positions.push_back(vertices[at]);
        positions.push_back(vertices[at + 1]);
    }
    return positions;
}

} // namespace

// The vertex build needs no GPU: each case is a series in a box of 100 x 50.
TEST(ChartVertices, PointsFallWhereTheirValuesSayAndBadSeriesStayFinite)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        std::string name;
        std::vector<double> series;
        double width;
        // The expected (x, y) of the four vertices of each point.
        std::vector<float> positions;
    };
    const std::vector<Case> cases = {
        {"one value at the left edge, horizontal both ways", {0.5}, 100, {0, 23, 0, 27, 0, 23, 0, 27}},
        {"all zero along the bottom", {0, 0}, 100, {0, 48, 0, 52, 0, 48, 0, 52, 100, 48, 100, 52, 100, 48, 100, 52}},
        {"all one along the top", {1, 1}, 100, {0, -2, 0, 2, 0, -2, 0, 2, 100, -2, 100, 2, 100, -2, 100, 2}},
        {"a value that is not a number lies at 0", {nan, 0}, 100,
         {0, 48, 0, 52, 0, 48, 0, 52, 100, 48, 100, 52, 100, 48, 100, 52}},
        {"no width: the points meet and turn horizontal", {0.5, 0.5, 0.5}, 0,
         {0, 23, 0, 27, 0, 23, 0, 27, 0, 23, 0, 27, 0, 23, 0, 27, 0, 23, 0, 27, 0, 23, 0, 27}},
    };
    const ferun::core::Vector color(1, 0, 0, 1);
    for (const Case& c : cases) {
        std::vector<float> vertices;
        Chart::appendSeries(vertices, c.series, color, c.width, 50);
        ASSERT_EQ(vertices.size(), c.series.size() * Chart::floatsPerPoint) << c.name;
        const std::vector<float> positions = chartPositions(vertices);
        ASSERT_EQ(positions.size(), c.positions.size()) << c.name;
        for (std::size_t at = 0; at < positions.size(); ++at) {
            EXPECT_NEAR(positions[at], c.positions[at], 1e-4) << c.name << ", coordinate " << at;
        }
        // Texture coordinates run across the line, the colour rides along.
        EXPECT_EQ(vertices[2], 0.0f) << c.name;
        EXPECT_EQ(vertices[3], 0.0f) << c.name;
        EXPECT_EQ(vertices[Chart::floatsPerVertex + 3], 1.0f) << c.name;
        EXPECT_EQ(vertices[4], 1.0f) << c.name;
        EXPECT_EQ(vertices[7], 1.0f) << c.name;
    }
    // A rising segment: the line's width lies across it, not across the x axis.
    std::vector<float> rising;
    Chart::appendSeries(rising, {0, 1}, color, 50, 50);
    const float offset = static_cast<float>(2.0 / std::sqrt(2.0));
    EXPECT_NEAR(rising[2 * Chart::floatsPerVertex], -offset, 1e-4);
    EXPECT_NEAR(rising[2 * Chart::floatsPerVertex + 1], 50 - offset, 1e-4);
}

TEST_F(HUDPanels, TheChartRevealsItsLinesOverTheLongerOfASecondAndTwentyPointsASecond)
{
    Chart lines(gui());
    lines.setSize(ferun::core::Vector(200, 100, 0, 1));
    // Lines added before the first clear stay hidden: the reveal never advances.
    lines.addSeries({0.1, 0.2}, ferun::core::Vector(1, 1, 1, 1));
    lines.update(5.0);
    EXPECT_EQ(lines.getProgress(), 0.0);
    EXPECT_FLOAT_EQ(lines.getUniforms().revealPosition, -32.0f);

    lines.clear(true);
    lines.addSeries(std::vector<double>(40, 0.5), ferun::core::Vector(1, 0, 0, 1));
    lines.addSeries(std::vector<double>(10, 0.5), ferun::core::Vector(0, 1, 0, 1));
    EXPECT_DOUBLE_EQ(lines.getRevealSpeed(), 0.5);
    lines.update(1.0);
    EXPECT_DOUBLE_EQ(lines.getProgress(), 0.5);
    lines.update(1.5);
    EXPECT_DOUBLE_EQ(lines.getProgress(), 1.0);
    lines.refresh();
    EXPECT_EQ(lines.getVertices().size(), 50 * Chart::floatsPerPoint);

    lines.clear(true);
    lines.addSeries(std::vector<double>(10, 0.5), ferun::core::Vector(1, 0, 0, 1));
    EXPECT_DOUBLE_EQ(lines.getRevealSpeed(), 1.0);

    // Without the animation the next lines show at once, 32 units past the right edge.
    lines.clear(false);
    lines.addSeries({0.3, 0.6, 0.9}, ferun::core::Vector(0, 0, 1, 1));
    lines.update(0.25);
    EXPECT_FLOAT_EQ(lines.getUniforms().revealPosition, 232.0f);
    EXPECT_EQ(Chart::Uniforms::getVertexUniformsSize(), 64u);
    EXPECT_EQ(Chart::Uniforms::getFragmentUniformsSize(), 4u);

    // Lines given to a chart of no size (hidden, never laid out) are made again at its size.
    Chart unsized(gui());
    unsized.clear(true);
    unsized.addSeries({0.0, 1.0, 0.5}, ferun::core::Vector(1, 1, 1, 1));
    unsized.refresh();
    for (float value : unsized.getVertices()) {
        EXPECT_TRUE(std::isfinite(value));
    }
    unsized.setSize(ferun::core::Vector(100, 50, 0, 1));
    unsized.refresh();
    EXPECT_NEAR(unsized.getVertices()[2 * Chart::floatsPerPoint], 100.0f, 2.0f);
}

TEST_F(HUDPanels, TheStatisticsPanelDrawsEachPlayersCategoryAndSwitchesAchievementsOffWhileNobodyHasWon)
{
    ASSERT_FALSE(world().getPlayerManager().hasWinner());
    ASSERT_TRUE(world().getWorldParameters().achievementsEnabled);
    std::size_t listed = 0;
    world().getPlayerManager().forEach([&listed](const bw::Player& each) {
        listed += !each.isNeutral() && !each.isSpectator() ? 1 : 0;
    });
    // Two processed turns of every player: lines of two points.
    world().getPlayerManager().forEach([](bw::Player& each) {
        for (int turn = 0; turn < 2; ++turn) {
            each.getStatistics().onMessage(bw::WorldProcessingCompleteMessage(each));
        }
    });
    ParametersUpdates updates;

    // The HUD's button shows only once the game is over for the player.
    EXPECT_FALSE(hud().getStatsButton()->isVisible());
    click(*hud().getStatsButton());
    ASSERT_TRUE(statsPanel().isVisible());
    EXPECT_FALSE(world().getWorldParameters().achievementsEnabled);
    EXPECT_EQ(updates.count, 1);
    EXPECT_FALSE(statsPanel().getExitToMainMenuButton()->isVisible());
    // The first showing draws the total, at once: Total was chosen when the world was made.
    EXPECT_EQ(statsPanel().getHighlightedButton(), statsPanel().getTotalButton());
    EXPECT_EQ(chart().getSeriesCount(), listed);
    EXPECT_LT(chart().getProgress(), 0.0);
    EXPECT_EQ(statsPanel().getPlayerLabels().size(), listed);
    EXPECT_EQ(statsPanel().getPlayerLabelsContainer()->getNearMargin().y, 0.0f);
    // The reveal advances only once the panel's fade has ended.
    EXPECT_FALSE(chart().isProgressive());
    ASSERT_TRUE(frameUntil([] { return statsPanel().getEffectModel() == nullptr; }));
    EXPECT_TRUE(chart().isProgressive());

    // Another view animates its lines in; the details put the legend below their heading row.
    click(*statsPanel().getMilitaryButton());
    EXPECT_EQ(chart().getProgress(), 0.0);
    EXPECT_TRUE(statsPanel().getMilitaryButton()->isKeepHighlighted());
    EXPECT_FALSE(statsPanel().getTotalButton()->isKeepHighlighted());
    click(*statsPanel().getDetailsButton());
    EXPECT_FALSE(chart().isVisible());
    EXPECT_TRUE(statsPanel().getDetailsContainer()->isVisible());
    EXPECT_EQ(statsPanel().getPlayerRows().size(), listed);
    EXPECT_EQ(statsPanel().getPlayerLabelsContainer()->getNearMargin().y, 24.0f);
    EXPECT_EQ(statsPanel().getPlayerLabelsContainer()->getFarMargin().y, 24.0f);
    click(*statsPanel().getEconomyButton());
    EXPECT_TRUE(chart().isVisible());
    EXPECT_EQ(statsPanel().getPlayerLabelsContainer()->getNearMargin().y, 0.0f);

    // Shown again on Economy: the same view, drawn without the reveal. The frames that follow
    // draw it (the vertices fit the laid-out chart).
    statsPanel().setVisible(false, true, false);
    statsPanel().setVisible(true, true, false);
    EXPECT_EQ(statsPanel().getHighlightedButton(), statsPanel().getEconomyButton());
    EXPECT_LT(chart().getProgress(), 0.0);
    frame();
    // The first submission begins the frame cycle that the next draws into.
    drawChartFrame();
    drawChartFrame();
    EXPECT_FALSE(chart().isGeometryChanged());
    EXPECT_GT(chart().getSize().x, 0.0f);
    EXPECT_EQ(chart().getVertices().size() % Chart::floatsPerPoint, 0u);

    // A player who has lost leaves from here; the legend marks the defeat.
    player().setLost(true);
    statsPanel().setVisible(false, true, false);
    statsPanel().setVisible(true, true, false);
    EXPECT_TRUE(statsPanel().getExitToMainMenuButton()->isVisible());
    const std::string text = statsPanel().getPlayerLabelText(player());
    EXPECT_NE(text.find("<hint><string name='GUI/Defeated'/></hint><icon texture='Icons/Notifications/PlayerLost'"),
              std::string::npos)
        << text;
    player().setLost(false);

    // One more turn hides the panel and lets the next report come.
    click(*statsPanel().getJustOneMoreTurnButton());
    EXPECT_FALSE(statsPanel().isVisible());
    closeStatsPanel();
}

// Amounts beyond a 32-bit figure, and sums that overflow to infinity, show as the bound; the
// rows add up over one player, each row's gains on top of the earlier ones.
TEST_F(HUDPanels, APlayersTotalsBeyondTheThirtyTwoBitRangeShowAsTheBound)
{
    bw::Player* neutral = nullptr;
    world().getPlayerManager().forEach([&neutral](bw::Player& each) {
        if (each.isNeutral() && neutral == nullptr) {
            neutral = &each;
        }
    });
    ASSERT_NE(neutral, nullptr);
    bw::Statistics& statistics = neutral->getStatistics();
    ASSERT_TRUE(statistics.getResourcesGained().empty()) << "the neutral player gains nothing by itself";
    const double huge = std::numeric_limits<double>::max() * 0.75;
    const struct {
        std::vector<double> gains;
        const char* caption;
    } cases[] = {
        {{12.25}, "12"},
        {{3.0e9}, "2147483647"},
        {{huge, huge}, "2147483647"},
    };
    for (const auto& each : cases) {
        for (const double gain : each.gains) {
            statistics.onMessage(bw::PlayerResourcesChangedMessage(*neutral, world(), gain, "Ore"));
        }
        brennix::gui::world::PlayerStatsContainer container(gui(), *neutral);
        container.refresh();
        EXPECT_EQ(container.getResourcesAccumulatedLabel()->getCaption().toUTF8(), each.caption) << each.caption;
    }
}

namespace {

// A player's tables as a save holds them; the series stay as they are.
struct StatisticsTables {
    std::map<std::string, std::uint32_t> buildingsAdded;
    std::map<std::string, double> damageDealt;
    std::map<std::string, double> damageTaken;
    std::map<std::string, double> resourcesGained;
    std::map<std::string, std::uint32_t> unitsAdded;
    std::map<std::string, std::uint32_t> unitsKilled;
    std::map<std::string, std::uint32_t> unitsLost;
};

template <typename Value>
void encodeTable(ferun::core::Packet& packet, const std::map<std::string, Value>& table)
{
    packet.encode(static_cast<std::uint32_t>(table.size()));
    for (const auto& [name, value] : table) {
        packet.encode(name);
        packet.encode(value);
    }
}

// The statistics read back as a save of the tables' layout gives them, the world's serializer
// left as it was.
void loadStatistics(bw::Player& player, const StatisticsTables& tables)
{
    bw::Statistics& statistics = player.getStatistics();
    ferun::core::Packet packet;
    packet.encode(statistics.getEconomy());
    packet.encode(statistics.getMilitary());
    packet.encode(statistics.getResearch());
    encodeTable(packet, tables.buildingsAdded);
    encodeTable(packet, tables.damageDealt);
    encodeTable(packet, tables.damageTaken);
    encodeTable(packet, tables.resourcesGained);
    encodeTable(packet, tables.unitsAdded);
    encodeTable(packet, tables.unitsKilled);
    encodeTable(packet, tables.unitsLost);
    packet.encode(false);
    bw::World& world = HUDPanels::world();
    const int pass = world.getSerializerPass();
    const ferun::core::Version version = world.getSerializerVersion();
    world.setSerializerState(1, ferun::core::Version("1.11.0"));
    statistics.deserialize(packet);
    world.setSerializerState(pass, version);
    ASSERT_TRUE(packet.isValid());
}

std::string statsHintOf(const ferun::gui::Component& component)
{
    const auto* label = dynamic_cast<const ferun::gui::Label*>(component.getHintComponent());
    return label != nullptr ? label->getCaption().toUTF8() : std::string();
}

} // namespace

// Each total's hint lists its types under their shown names in byte order, each figure rounded
// down as the total is (resources cut toward zero, in the statistics' order); counts add up past
// a 32-bit figure to its bound, and a type the game does not know shows its name as saved.
TEST_F(HUDPanels, APlayersTotalsBreakDownByShownNameEachRoundedAsItsTotalIs)
{
    bw::Player* neutral = nullptr;
    world().getPlayerManager().forEach([&neutral](bw::Player& each) {
        if (each.isNeutral() && neutral == nullptr) {
            neutral = &each;
        }
    });
    ASSERT_NE(neutral, nullptr);
    for (const char* type : {"Alpha/Trooper", "Alpha/Chapel", "Beta/Ravager"}) {
        EXPECT_TRUE(world().getUnitTypeManager().find(type) != nullptr ||
                    world().getBuildingTypeManager().find(type) != nullptr)
            << type;
    }
    using LabelOf = ferun::gui::Label* (brennix::gui::world::PlayerStatsContainer::*)() const;
    using brennix::gui::world::PlayerStatsContainer;
    const std::vector<std::pair<const char*, LabelOf>> labels = {
        {"buildings", &PlayerStatsContainer::getBuildingsConstructedLabel},
        {"dealt", &PlayerStatsContainer::getDamageDealtLabel},
        {"taken", &PlayerStatsContainer::getDamageTakenLabel},
        {"resources", &PlayerStatsContainer::getResourcesAccumulatedLabel},
        {"created", &PlayerStatsContainer::getUnitsCreatedLabel},
        {"killed", &PlayerStatsContainer::getUnitsKilledLabel},
        {"lost", &PlayerStatsContainer::getUnitsLostLabel},
    };
    const struct {
        StatisticsTables tables;
        // Caption and hint, in the order of the labels above.
        std::vector<std::pair<std::string, std::string>> shown;
    } cases[] = {
        {{}, {{"0", ""}, {"0", ""}, {"0", ""}, {"0", ""}, {"0", ""}, {"0", ""}, {"0", ""}}},
        {{.buildingsAdded = {{"Alpha/Farm", 4000000000u}, {"Alpha/Chapel", 1000000000u}},
          .damageDealt = {{"Alpha/Trooper", 12.7}, {"Beta/Ravager", 3.6}},
          .damageTaken = {{"Alpha/Trooper", 7.5}, {"Beta/Ravager", -2.5}},
          .resourcesGained = {{"Ore", 10.9}, {"Food", 5.5}, {"Influence", -3.5}},
          .unitsAdded = {{"Alpha/Trooper", 2u}, {"Gone/Unit", 1u}},
          .unitsKilled = {{"Beta/Swarmling", 1u}},
          .unitsLost = {}},
         {{"4294967295", "Chapel: 1000000000<br/>Farm: 4000000000"},
          {"16", "Ravager: 3<br/>Trooper: 12"},
          {"5", "Ravager: -3<br/>Trooper: 7"},
          {"12",
           "<string name='Attributes/FoodIcon'/> 5<br/><string name='Attributes/InfluenceIcon'/> -3<br/>"
           "<string name='Attributes/OreIcon'/> 10"},
          {"3", "Gone/Unit: 1<br/>Trooper: 2"},
          {"1", "Swarmling: 1"},
          {"0", ""}}},
    };
    for (const auto& each : cases) {
        loadStatistics(*neutral, each.tables);
        PlayerStatsContainer container(gui(), *neutral);
        container.refresh();
        ASSERT_EQ(each.shown.size(), labels.size());
        for (std::size_t index = 0; index < labels.size(); ++index) {
            const ferun::gui::Label& label = *(container.*labels[index].second)();
            EXPECT_EQ(label.getCaption().toUTF8(), each.shown[index].first) << labels[index].first;
            EXPECT_EQ(statsHintOf(label), each.shown[index].second) << labels[index].first;
        }
    }

    // Two types of one shown name make one line with the figure of the later type in the
    // series; the total counts both. For this case only, the string table gives the ravager the
    // trooper's name.
    ferun::core::Language& strings = world().getLanguage();
    const std::string key = "Units/Beta/Ravager";
    ASSERT_NE(strings.find(key), nullptr);
    const std::string ravager = *strings.find(key);
    const std::string trooper = world().getUnitTypeManager().get("Alpha/Trooper").getLocalizedName();
    strings.set(key, trooper);
    StatisticsTables twins;
    twins.damageDealt = {{"Alpha/Trooper", 12.7}, {"Beta/Ravager", 3.6}};
    twins.unitsAdded = {{"Alpha/Trooper", 2u}, {"Beta/Ravager", 5u}, {"Beta/Swarmling", 1u}};
    loadStatistics(*neutral, twins);
    {
        PlayerStatsContainer container(gui(), *neutral);
        container.refresh();
        EXPECT_EQ(container.getDamageDealtLabel()->getCaption().toUTF8(), "16");
        EXPECT_EQ(statsHintOf(*container.getDamageDealtLabel()), trooper + ": 3");
        EXPECT_EQ(container.getUnitsCreatedLabel()->getCaption().toUTF8(), "8");
        EXPECT_EQ(statsHintOf(*container.getUnitsCreatedLabel()), "Swarmling: 1<br/>" + trooper + ": 5");
    }
    strings.set(key, ravager);
    EXPECT_EQ(world().getUnitTypeManager().get("Beta/Ravager").getLocalizedName(), "Ravager");
    loadStatistics(*neutral, {});
}

namespace {

// A player's series as a save holds them, its tables empty.
void setSeries(bw::Player& player, const std::vector<double>& economy, const std::vector<double>& military,
               const std::vector<double>& research)
{
    ferun::core::Packet packet;
    packet.encode(economy);
    packet.encode(military);
    packet.encode(research);
    for (int table = 0; table < 7; ++table) {
        packet.encode(static_cast<std::uint32_t>(0));
    }
    packet.encode(false);
    bw::World& world = HUDPanels::world();
    const int pass = world.getSerializerPass();
    const ferun::core::Version version = world.getSerializerVersion();
    world.setSerializerState(1, ferun::core::Version("1.11.0"));
    player.getStatistics().deserialize(packet);
    world.setSerializerState(pass, version);
    ASSERT_TRUE(packet.isValid());
}

// A key pressed and let go as a frame's input step dispatches the window's events.
void pressNamedKey(const char* name, std::int32_t mods = 0)
{
    ferun::input::Input& input = *HUDPanels::application().getInput();
    for (const std::int32_t type : {ferun::input::Event::KeyPressed, ferun::input::Event::KeyReleased}) {
        ferun::input::Event event;
        event.type = type;
        event.key = input.getKeyboard().getKey(name);
        event.mods = mods;
        input.getEventQueue().push(event);
        while (input.getEventQueue().next()) {
            HUDPanels::gui().processInput();
        }
    }
}

std::vector<std::string> captionsOf(const std::vector<std::unique_ptr<ferun::gui::Label>>& labels)
{
    std::vector<std::string> captions;
    for (const auto& label : labels) {
        captions.push_back(label->getCaption().toUTF8());
    }
    return captions;
}

} // namespace

// Before the first turn has ended the chart has no point and says when they come; after it each
// player's last figure stands at the end of its line, a player with nothing has its line inside
// the chart's frame, and the panels the window would stand over leave while it is open and come
// back when the cancel key has closed it.
TEST_F(HUDPanels, TheChartSaysWhenItsPointsComeShowsEachFigureAndTheSidePanelsLeaveWhileItIsOpen)
{
    std::vector<bw::Player*> listed;
    world().getPlayerManager().forEach([&listed](bw::Player& each) {
        if (!each.isNeutral() && !each.isSpectator()) {
            listed.push_back(&each);
        }
    });
    ASSERT_GE(listed.size(), 2u);
    struct Kept {
        std::vector<double> economy, military, research;
    };
    std::vector<Kept> kept;
    for (bw::Player* each : listed) {
        const bw::Statistics& statistics = each->getStatistics();
        kept.push_back({statistics.getEconomy(), statistics.getMilitary(), statistics.getResearch()});
        setSeries(*each, {}, {}, {});
    }
    const auto regionsShown = [] {
        std::vector<bool> shown;
        for (const ferun::gui::Component* layer : hud().getChildren()) {
            const std::string& name = layer->getName();
            if (name == "leftPanelsLayer" || name == "rightColumnLayer" || name == "topLeftColumnLayer") {
                shown.push_back(layer->isVisible());
            }
        }
        return shown;
    };
    ASSERT_EQ(regionsShown(), std::vector<bool>(3, true));

    statsPanel().setVisible(true, true, false);
    click(*statsPanel().getTotalButton());
    EXPECT_TRUE(statsPanel().getChartNoteLabel()->isVisible());
    EXPECT_TRUE(statsPanel().getPlayerValueLabels().empty());
    EXPECT_EQ(regionsShown(), std::vector<bool>(3, false));

    // The end of the first turn: the first player made something of it, the others nothing.
    setSeries(*listed[0], {10.4}, {20.0}, {400.0});
    for (std::size_t index = 1; index < listed.size(); ++index) {
        setSeries(*listed[index], {0.0}, {0.0}, {0.0});
    }
    click(*statsPanel().getEconomyButton());
    EXPECT_FALSE(statsPanel().getChartNoteLabel()->isVisible());
    std::vector<std::string> economy(listed.size(), "0");
    economy[0] = "10";
    EXPECT_EQ(captionsOf(statsPanel().getPlayerValueLabels()), economy);
    click(*statsPanel().getTotalButton());
    // (4 x 20 + 10.4 + 0.05 x 400) / 3
    EXPECT_EQ(statsPanel().getPlayerValueLabels().front()->getCaption().toUTF8(), "37");
    // A line at nothing lies on the chart's bottom edge: the chart's ground reaches past it by
    // more than the line's half width; each figure stands on the ground, at its line's right end.
    gui().rearrange();
    const ferun::gui::Component& frame = *statsPanel().getChart()->getParent();
    for (const auto& figure : statsPanel().getPlayerValueLabels()) {
        const ferun::core::Box box = figure->getBox();
        EXPECT_GE(box.getMin().y, frame.getBox().getMin().y);
        EXPECT_LE(box.getMax().y, frame.getBox().getMax().y);
        EXPECT_GT(box.getMin().x, statsPanel().getChart()->getBox().getMin().x + statsPanel().getChart()->getSize().x / 2);
    }
    EXPECT_GE(frame.getBox().getMax().y - statsPanel().getChart()->getBox().getMax().y, 2.0f);
    EXPECT_GE(statsPanel().getChart()->getBox().getMin().y - frame.getBox().getMin().y, 2.0f);

    ASSERT_TRUE(frameUntil([] { return statsPanel().isShown(); }));
    pressNamedKey("Escape");
    EXPECT_FALSE(statsPanel().isVisible());
    EXPECT_EQ(regionsShown(), std::vector<bool>(3, true));
    // A view's key, whose button left with the side panels, closes the statistics and opens it.
    statsPanel().setVisible(true, true, false);
    ASSERT_TRUE(frameUntil([] { return statsPanel().isShown(); }));
    pressNamedKey("F1");
    EXPECT_FALSE(statsPanel().isVisible());
    EXPECT_TRUE(screen().getCompendiumHUD()->isVisible());
    screen().getCompendiumHUD()->close();
    ASSERT_TRUE(frameUntil([] { return !screen().getCompendiumHUD()->isVisible(); }));
    for (std::size_t index = 0; index < listed.size(); ++index) {
        setSeries(*listed[index], kept[index].economy, kept[index].military, kept[index].research);
    }
    closeStatsPanel();
}

// The cancel key closes each full-screen view as its own way out does, the research screen without
// the choice made in it; the statistics key over a view shows the statistics in the view's place.
TEST_F(HUDPanels, TheCancelKeyClosesEachViewAndTheStatisticsKeyOverOneShowsTheStatisticsInstead)
{
    brennix::gui::world::ResearchHUD& research = *screen().getResearchHUD();
    const std::vector<bw::Technology*> queue = player().getResearch().getQueue();
    const struct {
        const char* name;
        ferun::gui::Component* opener;
        brennix::gui::world::FullScreenView* view;
    } cases[] = {
        {"the compendium", hud().getCompendiumButton(), screen().getCompendiumHUD()},
        {"the quest log", hud().getQuestsButton(), screen().getQuestHUD()},
        {"the research screen", hud().getResearchButton(), &research},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        click(*entry.opener);
        ASSERT_TRUE(entry.view->isVisible());
        ASSERT_TRUE(frameUntil([&] { return entry.view->getContentContainer()->isShown(); }));
        if (entry.view == &research) {
            for (const auto& item : research.getTechnologyListItems()) {
                if (item->getState() == brennix::gui::world::TechnologyListItem::State::available) {
                    click(*item);
                    break;
                }
            }
        }
        pressNamedKey("Escape");
        EXPECT_TRUE(hud().isVisible());
        EXPECT_TRUE(frameUntil([&] { return !entry.view->isVisible(); }));
    }
    EXPECT_EQ(player().getResearch().getQueue(), queue) << "the choice went with the screen";

    click(*hud().getCompendiumButton());
    ASSERT_TRUE(frameUntil([] { return screen().getCompendiumHUD()->getContentContainer()->isShown(); }));
    pressNamedKey("T", ferun::input::Keyboard::control);
    EXPECT_TRUE(hud().isVisible());
    EXPECT_TRUE(statsPanel().isVisible());
    EXPECT_TRUE(frameUntil([] { return !screen().getCompendiumHUD()->isVisible(); }));
    closeStatsPanel();
}
