#include "Brennix/GUI/World/TipPanel.h"

#include "Brennix/Application.h"
#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/LoadScreen.h"
#include "Brennix/GUI/Menu/CinematicScreen.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/GUI/Tip/Catalogue.h"
#include "Brennix/GUI/Tip/ItemShopScreen.h"
#include "Brennix/GUI/Tip/ResearchScreen.h"
#include "Brennix/GUI/Tip/ShownTips.h"
#include "Brennix/GUI/Tip/Tip.h"
#include "Brennix/GUI/World/ItemShopHUD.h"
#include "Brennix/GUI/World/ReportPanel.h"
#include "Brennix/GUI/World/ResearchHUD.h"
#include "Brennix/GUI/World/SelectionController.h"
#include "Brennix/GUI/World/StatsPanel.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/Scene/Ground.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Aligner.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/GUI/Button.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/GUI/ScrollBar.h"
#include "Ferun/GUI/ScrollableContainer.h"
#include "Ferun/Scene/Camera.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <typeinfo>

namespace bw = brennix::world;

namespace brennix::gui::world {

namespace {

double tipOverlap(const ferun::core::Box& a, const ferun::core::Box& b)
{
    const ferun::core::Box common = a.getIntersection(b);
    const double width = common.getWidth();
    const double height = common.getHeight();
    return width > 0 && height > 0 ? width * height : 0.0;
}

// How much of the obstacles a panel at the box covers, each by its weight.
template <typename Obstacles>
double tipCover(const ferun::core::Box& box, const Obstacles& obstacles)
{
    double cover = 0.0;
    for (const auto& obstacle : obstacles) {
        cover += obstacle.weight * tipOverlap(box, obstacle.box);
    }
    return cover;
}

// The shown parts under the component that draw something, each as its box within the clip:
// plain containers and the scrolled content of scrollable ones only hold such parts, and a bare
// component is a spacer that draws nothing.
void collectTipObstacles(const ferun::gui::Component& component, const ferun::gui::Component* skipped,
                         const ferun::core::Box& clip, std::vector<ferun::core::Box>& boxes)
{
    if (!component.isVisible() || &component == skipped || typeid(component) == typeid(ferun::gui::Component)) {
        return;
    }
    const ferun::core::Box box = component.getBox().getIntersection(clip);
    if (box.getWidth() <= 0 || box.getHeight() <= 0) {
        return;
    }
    if (const auto* scrollable = dynamic_cast<const ferun::gui::ScrollableContainer*>(&component)) {
        const ferun::gui::Component* area = scrollable->getVisibleContentContainer();
        const ferun::core::Box shown = area != nullptr ? area->getBox().getIntersection(box) : box;
        if (const ferun::gui::Container* content = scrollable->getScrollableContent()) {
            for (const ferun::gui::Component* child : content->getChildren()) {
                collectTipObstacles(*child, skipped, shown, boxes);
            }
        }
        for (const ferun::gui::Component* bar :
             {static_cast<const ferun::gui::Component*>(scrollable->getVerticalScrollBar()),
              static_cast<const ferun::gui::Component*>(scrollable->getHorizontalScrollBar())}) {
            if (bar != nullptr && bar->isVisible()) {
                boxes.push_back(bar->getBox().getIntersection(clip));
            }
        }
        return;
    }
    if (typeid(component) == typeid(ferun::gui::Container)) {
        for (const ferun::gui::Component* child : static_cast<const ferun::gui::Container&>(component).getChildren()) {
            collectTipObstacles(*child, skipped, clip, boxes);
        }
        return;
    }
    boxes.push_back(box);
}

} // namespace

TipPanel::TipPanel(GUI& gui) : ferun::gui::Panel(gui, nullptr), gameGUI(gui)
{
    registerComponent("disableTipsButton", disableTipsButton);
    registerComponent("label", label);
    registerComponent("okButton", okButton);
    applyOwnBlueprint(&gui.getBlueprintManager().get("World/TipPanel", true));
    setVisible(false, false, false);
    refreshTimer.setDuration(refreshSeconds);
    setProgressive(true);
    tips = tip::createCatalogue(gui);
    getListeners().add(static_cast<ferun::gui::ComponentListener&>(*this));
    if (menu::CinematicScreen* cinematic = gui.getCinematicScreen()) {
        cinematic->getListeners().add(static_cast<ferun::gui::ComponentListener&>(*this));
    }
    // The world lives for the whole run of the program, longer than the panel.
    gui.getWorld().getListeners().add(static_cast<bw::WorldListener&>(*this));
}

TipPanel::~TipPanel()
{
    gameGUI.getWorld().getListeners().remove(static_cast<bw::WorldListener&>(*this));
    if (menu::CinematicScreen* cinematic = gameGUI.getCinematicScreen()) {
        cinematic->getListeners().remove(static_cast<ferun::gui::ComponentListener&>(*this));
    }
}

void TipPanel::onBlueprintBuilt()
{
    ferun::gui::Panel::onBlueprintBuilt();
    disableTipsButton->getListeners().add(static_cast<ferun::gui::ComponentListener&>(*this));
    okButton->getListeners().add(static_cast<ferun::gui::ComponentListener&>(*this));
}

void TipPanel::update(double elapsedTime)
{
    ferun::gui::Panel::update(elapsedTime);
    if (isVisible()) {
        keepInFront();
    }
    refreshTimer.update(elapsedTime);
    if (!refreshTimer.isTriggered()) {
        return;
    }
    // The map moves under the panel and panels come and go beside it: a panel the player has
    // not put somewhere moves on once it covers something it avoids.
    if (isVisible() && isShown()) {
        dragged = isDragged();
        if (!dragged && getCover(getPreferredPosition()) > 0.0) {
            place();
        }
    }
    // A tip whose moment has passed (the unit it spoke of no longer selected, the panel or view it
    // explained closed) leaves; the next one comes at the following evaluation.
    if (activeTip != nullptr && isVisible() && gameGUI.getWorld().isGameLoaded() &&
        (!isInPlace(*activeTip) || !isApplicableNow(*activeTip))) {
        setVisible(false, true, true);
        refreshTimer.reset();
        return;
    }
    showNextTip();
    if (activeTip != nullptr) {
        activeTip->updateComponentHighlights();
        activeTip->updateTileHighlights();
    }
    refreshTimer.reset();
}

bool TipPanel::processInput()
{
    // The cancel key closes what the player opened last: an order being aimed, the statistics or
    // a report over the map, a view the tip does not explain, before the tip that was there first.
    if (WorldScreen* screen = gameGUI.getWorldScreen(); screen != nullptr && isControlPressed(*this, "Controls/Cancel")) {
        const WorldHUD* hud = screen->getWorldHUD();
        const bool overMap = hud != nullptr && hud->isVisible();
        const auto shown = [](const ferun::gui::Component* panel) { return panel != nullptr && panel->isVisible(); };
        if (screen->getSelectionController().isAiming() ||
            (overMap && (shown(hud->getStatsPanel()) || shown(hud->getReportPanel()))) ||
            (!overMap && (activeTip == nullptr || !isInPlace(*activeTip)))) {
            return false;
        }
    }
    return ferun::gui::Panel::processInput();
}

void TipPanel::showNextTip()
{
    ferun::core::Configuration& configuration = gameGUI.getApplication().getCore()->getConfiguration();
    const bw::World& world = gameGUI.getWorld();
    const menu::CinematicScreen* cinematic = gameGUI.getCinematicScreen();
    const LoadScreen* loadScreen = gameGUI.getLoadScreen();
    WorldScreen* screen = gameGUI.getWorldScreen();
    if (!configuration.getBool("General/ShowTips") || isVisible() || (cinematic != nullptr && cinematic->isVisible()) ||
        (loadScreen != nullptr && loadScreen->isVisible()) || !world.isGameLoaded() ||
        world.isSendingCreationMessages() || screen == nullptr) {
        return;
    }
    for (const std::unique_ptr<tip::Tip>& candidate : tips) {
        if (tip::isTipShown(configuration, candidate->getId())) {
            continue;
        }
        if (isInPlace(*candidate) && isApplicableNow(*candidate)) {
            showTip(*candidate);
            return;
        }
    }
}

bool TipPanel::isApplicableNow(const tip::Tip& tip) const
{
    WorldScreen* screen = gameGUI.getWorldScreen();
    if (screen == nullptr) {
        return false;
    }
    const SelectionController& selection = screen->getSelectionController();
    const bw::City* city = selection.getSelectedCity();
    const bw::Unit* unit = selection.getSelectedUnit();
    return tip.isApplicable() || (city != nullptr && tip.isApplicableToCity(*city)) ||
           (unit != nullptr && tip.isApplicableToUnit(*unit));
}

bool TipPanel::isInPlace(const tip::Tip& tip) const
{
    const WorldScreen* screen = gameGUI.getWorldScreen();
    if (screen == nullptr) {
        return false;
    }
    if (screen->getWorldHUD() != nullptr && screen->getWorldHUD()->isVisible()) {
        return true;
    }
    const auto shown = [](const ferun::gui::Component* view) { return view != nullptr && view->isVisible(); };
    return (dynamic_cast<const tip::ResearchScreen*>(&tip) != nullptr && shown(screen->getResearchHUD())) ||
           (dynamic_cast<const tip::ItemShopScreen*>(&tip) != nullptr && shown(screen->getItemShopHUD()));
}

std::vector<TipPanel::Obstacle> TipPanel::findObstacles() const
{
    std::vector<Obstacle> obstacles;
    const WorldScreen* screen = gameGUI.getWorldScreen();
    if (screen == nullptr) {
        return obstacles;
    }
    const ferun::core::Box whole(ferun::core::Vector(0, 0, 0, 1), gameGUI.getSize());
    std::vector<ferun::core::Box> parts;
    WorldHUD* hud = screen->getWorldHUD();
    const bool overMap = hud != nullptr && hud->isVisible();
    if (overMap) {
        // The map's own marks (banners, bars) lie under the HUD's panels.
        for (const ferun::gui::Component* layer : hud->getChildren()) {
            collectTipObstacles(*layer, hud->getOverlay(), whole, parts);
        }
    } else {
        for (const ferun::gui::Component* view : {static_cast<const ferun::gui::Component*>(screen->getResearchHUD()),
                                                  static_cast<const ferun::gui::Component*>(screen->getItemShopHUD())}) {
            if (view != nullptr && view->isVisible()) {
                for (const ferun::gui::Component* part : static_cast<const ferun::gui::Container&>(*view).getChildren()) {
                    collectTipObstacles(*part, nullptr, whole, parts);
                }
            }
        }
    }
    for (const ferun::core::Box& part : parts) {
        obstacles.push_back({part, 1.0});
    }
    if (!overMap) {
        return obstacles;
    }
    // The middle of the map, where the camera brings what the player looks at.
    const ferun::core::Vector& size = gameGUI.getSize();
    obstacles.push_back({ferun::core::Box(ferun::core::Vector(size.x * 0.3f, size.y * 0.3f, 0, 1),
                                          ferun::core::Vector(size.x * 0.7f, size.y * 0.7f, 0, 1)),
                         1.0});
    // The selected unit with its banner above it, wherever the camera left it.
    const bw::Unit* unit = screen->getSelectionController().getSelectedUnit();
    const bw::Tile* tile = unit != nullptr ? unit->findTile() : nullptr;
    if (scene::Scene* scene = screen->getScene(); tile != nullptr && scene != nullptr) {
        const ferun::core::Vector at = scene->getSceneCamera().project(scene->getGround().getPosition(tile->getPosition()));
        const double scale = gameGUI.getScale() > 0 ? gameGUI.getScale() : 1.0;
        const auto x = static_cast<float>(at.x / scale);
        const auto y = static_cast<float>(at.y / scale);
        if (std::isfinite(x) && std::isfinite(y)) {
            obstacles.push_back(
                {ferun::core::Box(ferun::core::Vector(x - 80, y - 100, 0, 1), ferun::core::Vector(x + 80, y + 60, 0, 1)),
                 4.0});
        }
    }
    return obstacles;
}

double TipPanel::getCover(const ferun::core::Vector& at) const
{
    return tipCover(ferun::core::Box(at, ferun::core::Vector(at.x + getSize().x, at.y + getSize().y, 0, 1)),
                    findObstacles());
}

void TipPanel::place()
{
    const ferun::gui::Container* parent = getParent();
    const WorldScreen* screen = gameGUI.getWorldScreen();
    if (parent == nullptr || screen == nullptr) {
        return;
    }
    const std::vector<Obstacle> obstacles = findObstacles();
    const ferun::core::Vector& area = parent->getSize();
    const ferun::core::Vector& size = getSize();
    const float lastX = std::max(0.0f, area.x - size.x);
    const float lastY = std::max(0.0f, area.y - size.y);
    const bool overMap = screen->getWorldHUD() != nullptr && screen->getWorldHUD()->isVisible();
    const ferun::core::Vector anchor(overMap ? 0.0f : lastX, std::round(lastY * 0.5f), 0, 1);
    // Places a grid's step apart, the screen's edges among them.
    constexpr float step = 16.0f;
    ferun::core::Vector best = anchor;
    double bestCover = std::numeric_limits<double>::infinity();
    double bestDistance = 0.0;
    for (float y = 0.0f;; y = std::min(y + step, lastY)) {
        for (float x = 0.0f;; x = std::min(x + step, lastX)) {
            const double cover = tipCover(
                ferun::core::Box(ferun::core::Vector(x, y, 0, 1), ferun::core::Vector(x + size.x, y + size.y, 0, 1)),
                obstacles);
            const double distance = std::hypot(x - anchor.x, y - anchor.y);
            if (cover < bestCover || (cover == bestCover && distance < bestDistance)) {
                best = ferun::core::Vector(x, y, 0, 1);
                bestCover = cover;
                bestDistance = distance;
            }
            if (x >= lastX) {
                break;
            }
        }
        if (y >= lastY) {
            break;
        }
    }
    setPreferredPosition(best);
    updatePosition();
    placedAt = best;
    placed = true;
}

void TipPanel::keepInFront()
{
    const ferun::gui::Container* parent = getParent();
    if (parent == nullptr) {
        return;
    }
    const std::vector<ferun::gui::Component*>& siblings = parent->getChildren();
    const auto self = std::find(siblings.begin(), siblings.end(), this);
    // The status panel and the hints stay on top of everything, the tip among them.
    if (std::any_of(self, siblings.end(), [this](const ferun::gui::Component* sibling) {
            return sibling != this && !sibling->isStayOnTop() && sibling->isVisible();
        })) {
        bringToFront();
    }
}

void TipPanel::showTip(tip::Tip& tip)
{
    activeTip = &tip;
    // Shown from here on, even when the player closes the panel at once or the game ends.
    ferun::core::Configuration& configuration = gameGUI.getApplication().getCore()->getConfiguration();
    tip::setTipShown(configuration, tip.getId());
    configuration.save();
    const std::string heading = gameGUI.getApplication().getCore()->getLanguage().get("GUI/Tip", true);
    getTitleLabel()->setCaption(ferun::core::UTF32String(heading + ": " + tip.getTitle()));
    label->setCaption(ferun::core::UTF32String(tip.getDescription()));
    // The root places nothing by itself: the panel measures the tip and stands where it covers
    // least; once the player has dragged it elsewhere it stays there.
    setRearrangeRequired(true);
    rearrange();
    dragged = isDragged();
    if (!dragged) {
        place();
    }
    keepInFront();
    setVisible(true, true, true);
}

void TipPanel::onMessage(const ferun::gui::ComponentClickedMessage& message)
{
    if (&message.component == disableTipsButton) {
        ferun::core::Configuration& configuration = gameGUI.getApplication().getCore()->getConfiguration();
        configuration.setBool("General/ShowTips", false);
        configuration.save();
        setVisible(false, true, true);
    } else if (&message.component == okButton) {
        setVisible(false, true, true);
    }
}

void TipPanel::onMessage(const ferun::gui::ComponentShownMessage& message)
{
    if (&message.component == gameGUI.getCinematicScreen()) {
        setVisible(false, true, true);
    }
}

void TipPanel::onMessage(const ferun::gui::ComponentHiddenMessage& message)
{
    if (&message.component != this) {
        return;
    }
    FERUN_ASSERT(activeTip);
    // Once the world holds no game (a load, the way back to the menu) the tip cannot ask for its
    // targets, and the scene takes its tile marks down itself; the panels stay for the next game,
    // so the marks the tip left on them go here, whichever components they are.
    if (gameGUI.getWorld().isGameLoaded()) {
        activeTip->removeHighlights();
    } else {
        tip::Tip::removeComponentHighlights(gameGUI);
    }
    activeTip = nullptr;
}

void TipPanel::onMessage(const bw::WorldDestroyedMessage&) { setVisible(false, true, true); }

} // namespace brennix::gui::world
