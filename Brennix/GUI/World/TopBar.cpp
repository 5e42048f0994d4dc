#include "Brennix/GUI/World/TopBar.h"

#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/GUI/World/MenuHUD.h"
#include "Brennix/GUI/World/SelectionController.h"
#include "Brennix/GUI/World/SelectionControllerMessage.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Message/WorldMessage.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/Type/Hint/LanguageText.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/TimerMessage.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/Core/XMLParser.h"
#include "Ferun/GUI/Button.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/Label.h"

#include <boost/format.hpp>

#include <cmath>
#include <cstdio>

namespace brennix::gui::world {

namespace resource = brennix::world::resource;

namespace {

const std::string red = "<style color='GUI/Red'/>";
const std::string normal = "<style color='Default'/>";

// One decimal, "+" before positive values, green when positive and red when negative.
std::string coloured(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), value > 0 ? "+%.1f" : "%.1f", value);
    if (value > 0) {
        return "<style color='GUI/Green'/>" + std::string(buffer) + normal;
    }
    if (value < 0) {
        return red + buffer + normal;
    }
    return buffer;
}

// A format text of one argument; a text whose placeholders do not match is shown as it
// stands, with one warning for its key however often the tooltip is built.
std::string formatOne(const std::string& key, const std::string& format, const std::string& argument)
{
    try {
        return (boost::format(format) % argument).str();
    } catch (const boost::io::format_error& error) {
        brennix::world::warnUnfitText(key, "Format text \"" + key + "\" does not take one argument: " + error.what());
        return format;
    }
}

// The Skrava's format text of three arguments, checked as formatOne checks its one.
std::string formatSkrava(const std::string& format, double level, int doubled)
{
    char levelText[32];
    std::snprintf(levelText, sizeof(levelText), "%.1f", level);
    try {
        return (boost::format(format) % levelText % "10.0" % doubled).str();
    } catch (const boost::io::format_error& error) {
        brennix::world::warnUnfitText("GUI/SkravaLevelHint",
                                      std::string("Format text \"GUI/SkravaLevelHint\" does not take three arguments: ") +
                                          error.what());
        return format;
    }
}

// A resource of the bar: whether the faction uses it, the opening blanks, the stock, the
// per-turn total and the sources whose lines follow it.
struct Entry {
    const char* name;
    const char* opening;
    bool (brennix::world::Faction::*uses)() const;
    double (resource::PlayerResources::*stock)() const;
    double (*perTurn)(const resource::PlayerResources&);
    bool population;
    bool tiles;
};

template <typename Q>
double perTurnOf(const resource::PlayerResources& resources)
{
    return resource::get<Q>(resource::block<resource::Resources>(resources));
}

template <typename Q, typename Block>
double fromSource(const resource::PlayerResources& resources)
{
    return resource::get<Q>(resource::block<Block>(resources));
}

template <typename Q>
std::vector<std::pair<const char*, double>> breakdown(const resource::PlayerResources& r, bool population, bool tiles)
{
    std::vector<std::pair<const char*, double>> lines = {
        {"GUI/ResourceFromBuildings", fromSource<Q, resource::ResourcesFromBuildings>(r)},
        {"GUI/ResourceFromDestruction", fromSource<Q, resource::ResourcesFromDestruction>(r)},
        {"GUI/ResourceFromFeatures", fromSource<Q, resource::ResourcesFromFeatures>(r)},
        {"GUI/ResourceFromUnits", fromSource<Q, resource::ResourcesFromUnits>(r)},
        {"GUI/ResourceFromLoyalty", fromSource<Q, resource::ResourcesFromLoyalty>(r)},
    };
    if (population) {
        lines.emplace_back("GUI/ResourceFromPopulation", fromSource<Q, resource::ResourcesFromPopulation>(r));
    }
    lines.emplace_back("GUI/ResourceFromShortage", fromSource<Q, resource::ResourcesFromShortage>(r));
    if (tiles) {
        if constexpr (std::is_same_v<Q, resource::InfluencePerTurn>) {
            lines.emplace_back("GUI/ResourceFromTiles", fromSource<Q, resource::ResourcesFromTiles>(r));
        }
    }
    return lines;
}

} // namespace

TopBar::TopBar(GUI& gui)
    : ferun::gui::ContentContainer(gui, WithoutBlueprint{}), world(gui.getWorld()),
      worldHUD(*gui.getWorldScreen()->getWorldHUD())
{
    worldHUD.assignRegisteredComponent(*this, "topBar");
    registerComponent("menuButton", menuButton);
    registerComponent("playerLabel", playerLabel);
    registerComponent("resourcesLabel", resourcesLabel);
    registerComponent("turnLabel", turnLabel);
    applyOwnBlueprint(&gui.getBlueprintManager().get("World/TopBar", true));
    world.getPlayerManager().getListeners().add(*this);
    world.getListeners().add(*this);
    world.getTurnTimer().getListeners().add(*this);
    gui.getWorldScreen()->getSelectionController().getSelectionListeners().add(*this);
}

void TopBar::onBlueprintBuilt()
{
    ferun::gui::ContentContainer::onBlueprintBuilt();
    menuButton->getListeners().add(*this);
}

void TopBar::onMessage(const ferun::gui::ComponentClickedMessage& message)
{
    if (&message.component != menuButton) {
        return;
    }
    if (MenuHUD* menu = worldHUD.getWorldScreen().getMenuHUD()) {
        menu->open();
    }
}

TopBar::~TopBar()
{
    worldHUD.getWorldScreen().getSelectionController().getSelectionListeners().remove(*this);
    world.getTurnTimer().getListeners().remove(*this);
    world.getListeners().remove(*this);
    world.getPlayerManager().getListeners().remove(*this);
}

std::string TopBar::text(const std::string& key) const
{
    const std::string* value = getCore().getLanguage().find(key);
    return value != nullptr ? *value : key;
}

brennix::world::Player* TopBar::findPlayerToShow() const
{
    if (const brennix::world::City* city = worldHUD.getWorldScreen().getSelectionController().getSelectedCity()) {
        return &city->getPlayer();
    }
    return world.findControlledPlayer();
}

void TopBar::refreshResources()
{
    shownPlayer = findPlayerToShow();
    if (shownPlayer == nullptr) {
        return;
    }
    const resource::PlayerResources& r = shownPlayer->getResources();
    const brennix::world::Faction& faction = shownPlayer->getFaction();
    using P = resource::PlayerResources;
    using F = brennix::world::Faction;
    const Entry entries[] = {
        {"Biomass", "<hint>", &F::usesBiomass, &P::getBiomass, &perTurnOf<resource::BiomassPerTurn>, true, false},
        {"Food", "<hint>", &F::usesFood, &P::getFood, &perTurnOf<resource::FoodPerTurn>, true, false},
        {"Ore", "  <hint>", &F::usesOre, &P::getOre, &perTurnOf<resource::OrePerTurn>, true, false},
        {"Requisitions", "<hint>", &F::usesRequisitions, &P::getRequisitions,
         &perTurnOf<resource::RequisitionsPerTurn>, true, false},
        {"Energy", "  <hint>", &F::usesEnergy, &P::getEnergy, &perTurnOf<resource::EnergyPerTurn>, false, false},
        {"Research", "  <hint>", &F::usesResearch, &P::getResearch, &perTurnOf<resource::ResearchPerTurn>, false,
         false},
        {"Influence", "  <hint>", &F::usesInfluence, &P::getInfluence, &perTurnOf<resource::InfluencePerTurn>, true,
         true},
    };
    std::string caption;
    for (const Entry& entry : entries) {
        if (!(faction.*entry.uses)()) {
            continue;
        }
        const double perTurn = entry.perTurn(r);
        std::vector<std::pair<const char*, double>> lines;
        const std::string name = entry.name;
        if (name == "Biomass") {
            lines = breakdown<resource::BiomassPerTurn>(r, true, false);
        } else if (name == "Food") {
            lines = breakdown<resource::FoodPerTurn>(r, true, false);
        } else if (name == "Ore") {
            lines = breakdown<resource::OrePerTurn>(r, true, false);
        } else if (name == "Requisitions") {
            lines = breakdown<resource::RequisitionsPerTurn>(r, true, false);
        } else if (name == "Energy") {
            lines = breakdown<resource::EnergyPerTurn>(r, false, false);
        } else if (name == "Research") {
            lines = breakdown<resource::ResearchPerTurn>(r, false, false);
        } else {
            lines = breakdown<resource::InfluencePerTurn>(r, true, true);
        }
        std::string tooltip = faction.getAttributeHint(name) + "<br/>" +
                              formatOne("GUI/ResourcePerTurn", text("GUI/ResourcePerTurn"), coloured(perTurn));
        for (const auto& [key, value] : lines) {
            if (value != 0) {
                tooltip += "<br/>" + formatOne(key, text(key), coloured(value));
            }
        }
        const double stockValue = (r.*entry.stock)();
        const auto stock = static_cast<long long>(stockValue);
        std::string stockText = std::to_string(stock);
        if (stockValue < 0) {
            stockText = red + stockText + normal;
        }
        const auto change = static_cast<long long>(std::llround(perTurn));
        std::string changeText = (change >= 0 ? "+" : "") + std::to_string(change);
        if (change < 0) {
            changeText = red + changeText + normal;
        }
        caption += entry.opening + tooltip + "</hint><icon height='20' texture='Icons/Attributes/" + name + "'/> " +
                   stockText + " (" + changeText + ")<hint/>";
    }
    // The Zubs' mood: the level the player's influence balance keeps between -10 and 10, whose
    // whole ranks lift or weigh on their fighters twice over.
    if (faction.ferun::core::XMLResource::getName() == "Zubs") {
        const double level = shownPlayer->getSkravaBalance();
        const auto whole = static_cast<long long>(level);
        std::string levelText = std::to_string(whole);
        if (level < 0) {
            levelText = red + levelText + normal;
        }
        caption += "  <hint>" + formatSkrava(text("GUI/SkravaLevelHint"), level, static_cast<int>(2 * whole)) +
                   "</hint><icon texture='Icons/Traits/Skrava' height='20'/> " + levelText + "<hint/>";
    }
    resourcesLabel->setCaption(ferun::core::UTF32String(caption));
}

void TopBar::refreshPlayerLabel()
{
    if (shownPlayer == nullptr) {
        return;
    }
    const brennix::world::Faction& faction = shownPlayer->getFaction();
    // The faction's shown name explains its mark: its hint part of the name is empty.
    std::string caption = "<hint>" + faction.getLocalizedName() + "</hint><icon height='20' texture='Icons/Factions/" +
                          faction.ferun::core::XMLResource::getName() + "'/><hint/> " + ferun::core::XMLParser::escape(shownPlayer->getName());
    if (!world.getWorldParameters().achievementsEnabled) {
        caption += " <hint>" + text("GUI/AchievementsDisabled") +
                   "</hint><icon texture='Icons/ResourceShortage' color='GUI/Red' height='20'/><hint/>";
    }
    playerLabel->setCaption(ferun::core::UTF32String(caption));
}

void TopBar::refreshTurnLabel()
{
    std::string caption = text("GUI/Turn") + " " + std::to_string(world.getWorldParameters().getTurn());
    const ferun::core::Timer& timer = world.getTurnTimer();
    if (timer.getDuration() > 0) {
        caption += " \u00b7 ";
        const double remaining = timer.getRemainingTime();
        const int seconds = std::max(0, static_cast<int>(remaining));
        if (!timer.isRunning()) {
            caption += "<style color='GUI/Yellow'/>";
        } else if (remaining < 11) {
            caption += red;
        }
        char buffer[32];
        std::snprintf(buffer, sizeof(buffer), "%i:%02i", seconds / 60, seconds % 60);
        caption += buffer;
    }
    turnLabel->setCaption(ferun::core::UTF32String(caption));
}

void TopBar::onMessage(const brennix::world::PlayerUpdatedMessage& message)
{
    if (!isOnMainThread(*this)) {
        return;
    }
    if (message.findEntity() != nullptr && message.findEntity() == shownPlayer) {
        refreshResources();
    }
}

void TopBar::onMessage(const UnitSelectedMessage&)
{
    if (findPlayerToShow() != shownPlayer) {
        refreshResources();
    }
}

void TopBar::onMessage(const NothingSelectedMessage&)
{
    if (findPlayerToShow() != shownPlayer) {
        refreshResources();
    }
}

void TopBar::onMessage(const CitySelectedMessage&)
{
    if (findPlayerToShow() != shownPlayer) {
        refreshResources();
    }
}

void TopBar::onMessage(const ferun::core::TimerProgressedMessage&)
{
    if (!isOnMainThread(*this)) {
        return;
    }
    refreshTurnLabel();
}

void TopBar::onMessage(const brennix::world::WorldCreatedMessage&)
{
    if (!isOnMainThread(*this)) {
        return;
    }
    refreshTurnLabel();
    refreshResources();
    refreshPlayerLabel();
}

void TopBar::onMessage(const brennix::world::WorldParametersUpdatedMessage& message)
{
    if (!isOnMainThread(*this)) {
        return;
    }
    if (message.getWorld().isGameLoaded()) {
        refreshTurnLabel();
        refreshPlayerLabel();
    }
}

void TopBar::onMessage(const brennix::world::TurnTimerUpdatedMessage&)
{
    if (!isOnMainThread(*this)) {
        return;
    }
    refreshTurnLabel();
}

void TopBar::onMessage(const brennix::world::ControllerChangedMessage&)
{
    if (!isOnMainThread(*this)) {
        return;
    }
    refreshResources();
    refreshPlayerLabel();
}

} // namespace brennix::gui::world
