#include "Brennix/Application.h"
#include "Brennix/Data.h"
#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/LoadScreen.h"
#include "Brennix/GUI/Menu/ExtraHUD.h"
#include "Brennix/GUI/Menu/MenuScreen.h"
#include "Brennix/GUI/Menu/ModListItem.h"
#include "Brennix/GUI/Support/ScriptedPlatform.h"
#include "Ferun/Distribution/InstalledMod.h"
#include "Ferun/Distribution/Steam/Mod.h"
#include "Ferun/Distribution/Steam/ModMessage.h"
#include "Ferun/Distribution/Steam/Mods.h"
#include "Ferun/Core/Executable.h"
#include "Support/TempDirectory.h"
#include "Brennix/GUI/SettingsHUD.h"
#include "Brennix/GUI/Menu/ModsHUD.h"
#include "Brennix/GUI/StatusPanel.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/GUI/Menu/FormatText.h"
#include "Brennix/GUI/World/ActionButton.h"
#include "Brennix/GUI/World/BattlePanel.h"
#include "Brennix/GUI/World/EndTurnButton.h"
#include "Brennix/GUI/PlayReport.h"
#include "Brennix/GUI/World/Overlay.h"
#include "Brennix/GUI/World/OverlayContainer.h"
#include "Brennix/GUI/World/PlayerActionsPanel.h"
#include "Brennix/GUI/World/SelectionController.h"
#include "Brennix/GUI/World/SelectionControllerMessage.h"
#include "Brennix/GUI/World/SelectionOverlay.h"
#include "Brennix/GUI/World/SelectionPanel.h"
#include "Brennix/GUI/World/SelectionPortrait.h"
#include "Brennix/GUI/World/ForceEndTurnButton.h"
#include "Brennix/GUI/World/TopBar.h"
#include "Brennix/GUI/World/UnitFloatingOverlay.h"
#include "Brennix/GUI/World/UnitOverlay.h"
#include "Brennix/GUI/World/TileHint.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/Network/AnnounceMessage.h"
#include "Brennix/Network/CommunicatorListener.h"
#include "Brennix/Network/ExecuteQueuedOrdersMessage.h"
#include "Brennix/Network/Network.h"
#include "Brennix/Network/ReadyMessage.h"
#include "Brennix/Network/SetUnitNameMessage.h"
#include "Brennix/Network/ShowLoadScreenMessage.h"
#include "Brennix/Network/ToggleEnabledActionMessage.h"
#include "Brennix/Scene/CameraManager.h"
#include "Brennix/Scene/Overlay/AttackHighlights.h"
#include "Brennix/Scene/Overlay/CliffHighlights.h"
#include "Brennix/Scene/Overlay/Grid.h"
#include "Brennix/Scene/Overlay/MovementArea.h"
#include "Brennix/Scene/Overlay/MovementLine.h"
#include "Brennix/Scene/Overlay/Overlay.h"
#include "Brennix/Scene/Overlay/OverlayMesh.h"
#include "Brennix/Scene/Overlay/SelectionCircle.h"
#include "Brennix/Scene/Overlay/TargetCircle.h"
#include "Brennix/Scene/Overlay/TipHighlights.h"
#include "Brennix/Scene/PostEffect/FogOfWar.h"
#include "Brennix/Scene/PostEffect/PostEffects.h"
#include "Brennix/Scene/Tile.h"
#include "Brennix/Scene/Scene.h"
#include "Ferun/Core/Packet.h"
#include "Brennix/Scene/ScreenProjection.h"
#include "Brennix/Scene/Unit/UnitGroup.h"
#include "Brennix/Scene/Unit/UnitGroupManager.h"
#include "Brennix/GUI/World/ReportPanel.h"
#include "Brennix/World/City/Research.h"
#include "Brennix/World/City/Technology.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/AI/AI.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Action/ActionManager.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Action/City/ProduceUnit.h"
#include "Brennix/World/Action/Unit/FoundCity.h"
#include "Brennix/World/Action/Player/DeployCity.h"
#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityListener.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/Map/Path.h"
#include "Brennix/World/Map/PathParameters.h"
#include "Brennix/World/Map/Pathfinder.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Entity/EntityMessage.h"
#include "Brennix/World/Message/WorldMessage.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Serializer.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Entity/PlayerRelations.h"
#include "Brennix/World/Type/ActorResponse.h"
#include "Brennix/World/Type/ActorResponses.h"
#include "Brennix/World/Type/City/CityType.h"
#include "Brennix/World/Type/City/CityTypeManager.h"
#include "Brennix/World/Action/ActionFactory.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Unit/Cargo.h"
#include "Brennix/World/Unit/Combat.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitListener.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Audio/Audio.h"
#include "Ferun/Audio/CachedSoundManager.h"
#include "Ferun/Core/Blueprint.h"
#include "Ferun/Core/Color.h"
#include "Ferun/Core/ColorManager.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/GUI/CheckBox.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Random.h"
#include "Ferun/Core/Timer.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/GUI/Button.h"
#include "Ferun/GUI/HintContainer.h"
#include "Ferun/GUI/Image.h"
#include "Ferun/GUI/ImageButton.h"
#include "Ferun/GUI/ScrollableContainer.h"
#include "Ferun/GUI/TextBox.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/GUI/List.h"
#include "Ferun/GUI/ProgressBar.h"
#include "Ferun/Input/EventQueue.h"
#include "Ferun/Input/Control.h"
#include "Ferun/Input/Input.h"
#include "Ferun/Input/Keyboard.h"
#include "Ferun/Scene/Camera.h"
#include "Ferun/Video/Display.h"
#include "Ferun/Video/DisplayMessage.h"
#include "Ferun/Video/Material.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/TextureManager.h"
#include "Ferun/Video/Video.h"

#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/GUI/Support/GUIGame.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace bw = brennix::world;
using brennix::gui::world::SelectionController;
using Mode = SelectionController::SelectionMode;

// What the controller told its listeners, in order.
class Heard : public brennix::gui::world::SelectionControllerListener {
public:
    using SelectionControllerListener::onMessage;
    void onMessage(const brennix::gui::world::UnitSelectedMessage&) override { names.push_back("Unit"); }
    void onMessage(const brennix::gui::world::CitySelectedMessage&) override { names.push_back("City"); }
    void onMessage(const brennix::gui::world::BuildingGroupSelectedMessage&) override { names.push_back("Group"); }
    void onMessage(const brennix::gui::world::NothingSelectedMessage&) override { names.push_back("Nothing"); }
    void onMessage(const brennix::gui::world::SelectTargetCanceledMessage&) override { names.push_back("Canceled"); }
    void onMessage(const brennix::gui::world::ActionSelectedMessage&) override { names.push_back("Action"); }
    std::vector<std::string> names;
};

// The renames and switches a joined machine asks the host for.
class Renames : public brennix::network::CommunicatorListener {
public:
    using CommunicatorListener::onMessage;
    void onMessage(const brennix::network::SetUnitNameMessage& message) override
    {
        asked.emplace_back(message.getUnit(), message.getName());
    }
    std::vector<std::pair<const bw::Unit*, std::string>> asked;
    std::vector<const bw::action::Action*> toggled;
    void onMessage(const brennix::network::ToggleEnabledActionMessage& message) override
    {
        toggled.push_back(message.getAction());
    }
};

// What a joined machine asks the host for at the end of its turn, in order.
class TurnRequests : public brennix::network::CommunicatorListener {
public:
    using CommunicatorListener::onMessage;
    void onMessage(const brennix::network::ReadyMessage&) override { names.push_back("Ready"); }
    void onMessage(const brennix::network::ExecuteQueuedOrdersMessage&) override { names.push_back("Execute"); }
    std::vector<std::string> names;
};

// The marks the controller draws, recorded on their way to the scene's overlays.
class Marks : public brennix::gui::world::SelectionOverlay {
public:
    void setSelectionCircle(const bw::Unit* unit) override
    {
        circle = unit;
        scene->setSelectionCircle(unit);
    }
    void setTargetCircle(const bw::Tile* tile, bool valid) override { scene->setTargetCircle(tile, valid); }
    void setMovementArea(const std::vector<bw::Tile*>& tiles) override
    {
        area = tiles;
        scene->setMovementArea(tiles);
    }
    void setMovementLine(const bw::Path* path) override
    {
        line.clear();
        for (const bw::PathNode* node : path != nullptr ? path->nodes : std::vector<bw::PathNode*>{}) {
            line.push_back(node->tile);
        }
        scene->setMovementLine(path);
    }
    void setActionHighlights(const bw::action::Action* action) override { scene->setActionHighlights(action); }
    void setAttackHighlights(const bw::Unit* unit, const bw::Tile* tile) override
    {
        scene->setAttackHighlights(unit, tile);
    }
    void setTipHighlights(const std::vector<bw::Tile*>& tiles) override { scene->setTipHighlights(tiles); }
    void setRallyLine(const bw::City* city) override { scene->setRallyLine(city); }
    // The world screen's own, which draws on the scene.
    brennix::gui::world::SelectionOverlay* scene = nullptr;
    const bw::Unit* circle = nullptr;
    std::vector<bw::Tile*> area;
    std::vector<bw::Tile*> line;
};

// A new game of the whole program on a virtual display, started once for the suite; the tests
// press keys and buttons over the map as a frame's input step dispatches them.
class SelectionControllerTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        brennix::test::GUIGame::Settings settings = {
            {"General/ShowCinematics", "0"},
            // The tests step through the units themselves.
            {"General/AutoCycleUnits", "0"},
        };
        const brennix::test::GUIGame::Settings& smallGame = brennix::test::GUIGame::smallGame();
        settings.insert(settings.end(), smallGame.begin(), smallGame.end());
        // Two installed mods for the mods screen, one whose folder name holds the lists' own
        // characters and a tag.
        started = std::make_unique<brennix::test::GUIGame>(
            brennix::test::GUIGame::Options{.settings = settings, .mods = {"Plain", "Odd, \"one\" <b>"}});
        ASSERT_TRUE(started->reachMenu(600));
        ASSERT_TRUE(started->startNewGame(brennix::test::GUIGame::Until::interactive));
        // The computer players think first and the world stands still until they are done: only
        // then does the controlled player see its own units (a loaded machine takes seconds).
        ASSERT_TRUE(frameUntil(
            [] { return !world().getAI().isRunning() && !player().isVisibilityOutOfDate() && !player().getUnits().empty() &&
                        player().isVisible(player().getUnits().front()->getTile()); },
            600));
        // Every step runs the world's whole update pass, whatever the machine's load: the units
        // the tests remove are gone after the next step, as the tests take them to be, rather
        // than standing on their tiles for frames more when the pass runs past its budget.
        world().setUpdateBudget(std::chrono::hours(1));
        // The main loop's layout step, which the frames here leave out: the map's controllers
        // fill the screen from here on.
        gui().rearrange();
        marks.scene = controller().getOverlay();
        ASSERT_NE(marks.scene, nullptr) << "the world screen draws the marks on the scene";
        controller().setOverlay(&marks);
    }

    static void TearDownTestSuite()
    {
        if (started) {
            controller().setOverlay(marks.scene);
        }
        started.reset();
    }

    void SetUp() override
    {
        ASSERT_TRUE(started);
        controller().getSelectionListeners().add(heard);
        controller().deselect();
        heard.names.clear();
    }

    void TearDown() override
    {
        input().getKeyboard().setMods(0);
        controller().getSelectionListeners().remove(heard);
    }

    static brennix::Application& application() { return started->getApplication(); }
    static brennix::gui::GUI& gui() { return *application().getGUI(); }
    static bw::World& world() { return *application().getWorld(); }
    static brennix::gui::world::WorldScreen& screen() { return *gui().getWorldScreen(); }
    static SelectionController& controller() { return screen().getSelectionController(); }
    static ferun::input::Input& input() { return *application().getInput(); }
    static bw::Player& player() { return world().getControlledPlayer(); }

    static bool frameUntil(const std::function<bool()>& done, double limitSeconds)
    {
        return started->frameUntil(done, limitSeconds);
    }

    // The event carries the modifier keys held with it, as the window's events do.
    static void dispatch(ferun::input::Event event, std::int32_t mods = 0)
    {
        event.mods = mods;
        input().getEventQueue().push(event);
        while (input().getEventQueue().next()) {
            gui().processInput();
        }
    }

    static void mouse(std::int32_t type, const ferun::core::Vector& at, std::int32_t button = -1, std::int32_t mods = 0)
    {
        ferun::input::Event event;
        event.type = type;
        event.position = at;
        event.button = button;
        dispatch(event, mods);
    }

    static void key(const char* name, std::int32_t mods = 0)
    {
        for (const std::int32_t type : {ferun::input::Event::KeyPressed, ferun::input::Event::KeyReleased}) {
            ferun::input::Event event;
            event.type = type;
            event.key = input().getKeyboard().getKey(name);
            dispatch(event, mods);
        }
    }

    // The camera brought over the tile, then the cursor onto it: the display point of the tile's
    // centre through the scene's own camera.
    static ferun::core::Vector hover(const bw::Tile& tile, std::int32_t mods = 0)
    {
        // A report of the turn's news stands in the middle of the map: the pointer is for the map.
        screen().getWorldHUD()->getReportPanel()->dismissAllReports();
        brennix::scene::Scene& scene = *application().getScene();
        scene.getCameraManager().moveTo(tile.getPosition(), 0.0);
        // The scene alone: the world keeps still, so queued orders wait where they were given.
        for (int step = 0; step < 2; ++step) {
            screen().updateScene(1.0 / 30.0);
        }
        // The centre on the plane; raised ground meets the cursor's ray a little off it, so the
        // nearest point around it whose ray ends on the tile is taken.
        const ferun::core::Vector projected = scene.getSceneCamera().project(tile.getPosition());
        ferun::core::Vector at(projected.x, projected.y, 0, 1);
        brennix::scene::ScreenProjection& projection = scene.getScreenProjection();
        // The overlays placed for this camera: a point under a banner or a unit's panel is theirs,
        // not the map's.
        brennix::gui::world::Overlay& overlay = *screen().getWorldHUD()->getOverlay();
        overlay.update(0.0);
        gui().rearrangeIfRequired();
        const auto scale = static_cast<float>(gui().getScale() > 0 ? gui().getScale() : 1.0);
        const auto lands = [&](const ferun::core::Vector& point) {
            if (brennix::gui::PlayReport::isUnderOverlayWidget(
                    overlay, ferun::core::Vector(point.x / scale, point.y / scale, 0, 1))) {
                return false;
            }
            projection.update(point);
            return world().getTileManager().getTileAt(projection.getGroundPoint(0.0f)) == &tile;
        };
        for (int radius = 0; radius <= 80 && !lands(at); radius += 8) {
            for (int dy = -radius; dy <= radius && !lands(at); dy += 8) {
                for (int dx = -radius; dx <= radius; dx += 8) {
                    const ferun::core::Vector point(projected.x + dx, projected.y + dy, 0, 1);
                    if (lands(point)) {
                        at = point;
                        break;
                    }
                }
            }
        }
        mouse(ferun::input::Event::CursorMoved, at, -1, mods);
        EXPECT_EQ(controller().getHoveredTile(), &tile) << tile.getPositionKey() << " at " << at.x << "," << at.y;
        return at;
    }

    static void click(const bw::Tile& tile, std::int32_t mods = 0)
    {
        const ferun::core::Vector at = hover(tile);
        mouse(ferun::input::Event::ButtonPressed, at, 0, mods);
        mouse(ferun::input::Event::ButtonReleased, at, 0, mods);
    }

    static void rightClick(const bw::Tile& tile, std::int32_t mods = 0)
    {
        const ferun::core::Vector at = hover(tile);
        mouse(ferun::input::Event::ButtonPressed, at, 1, mods);
        mouse(ferun::input::Event::ButtonReleased, at, 1, mods);
    }

    // A unit of the type for the player on the tile, announced as the world announces new units.
    static bw::Unit& spawn(const std::string& type, bw::Player& owner, bw::Tile& tile)
    {
        bw::Unit& unit = *world().getUnitManager().add(
            std::make_unique<bw::Unit>(world().getUnitTypeManager().get(type), owner, tile, nullptr));
        world().getUnitManager().getListeners().send(bw::UnitAddedMessage(unit, world()));
        return unit;
    }

    static bool isFree(const bw::Tile& tile) { return tile.getUnit() == nullptr && tile.getCity() == nullptr; }

    static std::vector<std::pair<std::string, bw::Tile*>> ordersOf(const bw::Unit& unit)
    {
        std::vector<std::pair<std::string, bw::Tile*>> orders;
        for (const bw::Order& order : unit.getOrders()) {
            orders.emplace_back(order.getAction().getData().getName(), order.target);
        }
        return orders;
    }

    static std::string shownMessage() { return screen().getMessageLabel()->getCaption().toUTF8(); }

    // A melee unit of the controlled player with an enemy three tiles away that it can reach:
    // made once, near the player's start.
    struct Encounter {
        bw::Unit* attacker = nullptr;
        bw::Unit* enemy = nullptr;
        bw::Tile* free = nullptr;
    };

    static Encounter& encounter()
    {
        static Encounter made;
        if (made.attacker != nullptr) {
            return made;
        }
        bw::Player* enemyPlayer = nullptr;
        for (bw::Player* other : world().getPlayerManager().getAll()) {
            if (other != &player() && other->getRelations().isEnemy(&player()) && !other->isNeutral()) {
                enemyPlayer = other;
                break;
            }
        }
        EXPECT_NE(enemyPlayer, nullptr);
        bw::Tile& start = *player().getStartTile();
        for (bw::Tile* from : start.getTilesInRange(4, 0)) {
            for (bw::Tile* to : from->getTilesInRange(3, 0)) {
                if (made.attacker != nullptr || !isFree(*from) || !isFree(*to) || from->getDistance(*to) != 3 ||
                    !player().isVisible(*to)) {
                    continue;
                }
                bw::Unit& attacker = spawn("Beta/Swarmling", player(), *from);
                bw::Unit& enemy = spawn("Alpha/Trooper", *enemyPlayer, *to);
                bw::PathParameters request(from, to, &attacker);
                request.maxSteps = bw::PathParameters::noLimit;
                const bw::Path& path = world().getPathfinder().findPath(request);
                if (attacker.getDefaultAction(*to) == attacker.getActions().getAttack() && path.nodes.size() >= 3 &&
                    path.attackTarget == &enemy) {
                    made.attacker = &attacker;
                    made.enemy = &enemy;
                    break;
                }
                // Gone with the next world step, which frees their tiles.
                world().getUnitManager().remove(enemy);
                world().getUnitManager().remove(attacker);
                gui().update(1.0 / 30.0);
            }
        }
        EXPECT_NE(made.attacker, nullptr);
        for (bw::Tile* tile : made.attacker->getTile().getTilesInRange(2, 0)) {
            if (isFree(*tile) && made.attacker->getDefaultAction(*tile) == made.attacker->getActions().getMove()) {
                made.free = tile;
                break;
            }
        }
        EXPECT_NE(made.free, nullptr);
        // The new units are seen and drawn before the first click.
        for (int step = 0; step < 3; ++step) {
            gui().update(1.0 / 30.0);
        }
        return made;
    }

    static brennix::gui::world::BattlePanel& battlePanel()
    {
        return *screen().getWorldHUD()->getBattlePanel();
    }

    static std::string captionOf(const ferun::gui::Label& label) { return label.getCaption().toUTF8(); }

    // A melee unit of the controlled player right beside the encounter's enemy, which strikes
    // from where it stands: made once.
    static bw::Unit* striker()
    {
        static bw::Unit* made = nullptr;
        if (made != nullptr) {
            return made;
        }
        bw::Tile& target = encounter().enemy->getTile();
        for (bw::Tile* tile : target.getTilesInRange(1, 0)) {
            if (!isFree(*tile) || !player().isVisible(*tile)) {
                continue;
            }
            bw::Unit& unit = spawn("Beta/Swarmling", player(), *tile);
            if (unit.getDefaultAction(target) == unit.getActions().getAttack()) {
                made = &unit;
                break;
            }
            world().getUnitManager().remove(unit);
            gui().update(1.0 / 30.0);
        }
        for (int step = 0; step < 3; ++step) {
            gui().update(1.0 / 30.0);
        }
        return made;
    }

    // The world's own preview of a fight, on copies of the two units inside a temporary scope:
    // the defender's hitpoints before and after, and the damage records not aimed at the
    // attacker. A movement above -1 readies the copies as for a unit arriving with that much.
    struct Forecast {
        double before = 0.0;
        double after = 0.0;
        double maximum = 0.0;
        int membersBefore = 0;
        int membersAfter = 0;
        std::size_t lines = 0;
    };

    static Forecast forecastOf(const bw::Unit& attacker, bw::Tile& from, const bw::Unit& defender, double movement)
    {
        Forecast forecast;
        bw::World::TemporaryScope scope(world());
        bw::Unit attackerCopy(world(), nullptr, nullptr);
        attackerCopy.copyForPreview(attacker, from);
        bw::Unit defenderCopy(world(), nullptr, nullptr);
        defenderCopy.copyForPreview(defender, defender.getTile());
        if (movement > -1.0) {
            attackerCopy.setActionPoints(1.0);
            attackerCopy.setMovement(movement);
            defenderCopy.setActionPoints(1.0);
            defenderCopy.setMovement(defenderCopy.getMovementMax());
        }
        bw::Combat preview(defender.getTile());
        preview.attacker = &attackerCopy;
        preview.defender = &defenderCopy;
        preview.preview = true;
        preview.execute();
        forecast.before = defenderCopy.getHitpoints();
        forecast.after = preview.getPreviewHitpoints(defenderCopy);
        forecast.maximum = defenderCopy.getHitpointsMax();
        forecast.membersBefore = defenderCopy.getGroupSize(forecast.before);
        forecast.membersAfter = defenderCopy.getGroupSize(forecast.after);
        for (const bw::Damage& damage : preview.damages) {
            forecast.lines += damage.unit != &attackerCopy ? 1 : 0;
        }
        return forecast;
    }

    // The panel shows the forecast's numbers: the loss after the damage icon, the members lost
    // of the members before, one line per damage record, the bar at the expected hitpoints with
    // the fade bar at the present ones.
    static void expectShows(const Forecast& forecast, const std::string& name)
    {
        brennix::gui::world::BattlePanel& panel = battlePanel();
        const std::string icon = brennix::gui::getText(panel, "Attributes/DamageIcon");
        ASSERT_NE(panel.getDefenderHealthBar()->getLabel(), nullptr);
        EXPECT_EQ(captionOf(*panel.getDefenderHealthBar()->getLabel()),
                  icon + " " + ferun::core::formatDecimal(forecast.before - forecast.after, 1, false));
        EXPECT_EQ(captionOf(*panel.getDefenderCasualtiesLabel()),
                  "Estimated casualties: " + std::to_string(forecast.membersBefore - forecast.membersAfter) + " of " +
                      std::to_string(forecast.membersBefore));
        EXPECT_EQ(captionOf(*panel.getDefenderNameLabel()), name);
        // Each line ends with ": ", the damage icon and the damage (the weapon's label before it
        // carries a hint of several lines).
        const std::string weapons = captionOf(*panel.getAttackerWeaponsLabel());
        const std::string damage = ": " + icon + " ";
        std::size_t lines = 0;
        for (std::size_t at = weapons.find(damage); at != std::string::npos; at = weapons.find(damage, at + 1)) {
            ++lines;
        }
        EXPECT_EQ(lines, forecast.lines) << weapons;
        EXPECT_DOUBLE_EQ(panel.getDefenderHealthBar()->getShownProgress(), forecast.before / forecast.maximum);
        EXPECT_DOUBLE_EQ(panel.getDefenderHealthBar()->getProgress(),
                         forecast.after <= 0.0 ? 0.0 : forecast.after / forecast.maximum);
    }

    static brennix::gui::world::SelectionPanel& selectionPanel()
    {
        return *screen().getWorldHUD()->getSelectionPanel();
    }

    static std::string hintOf(const ferun::gui::Component& component)
    {
        const auto* label = dynamic_cast<const ferun::gui::Label*>(component.getHintComponent());
        return label != nullptr ? label->getCaption().toUTF8() : std::string();
    }

    // A unit of the controlled player of its own, for the selection panel: made once, on a free
    // tile near the player's start, with no orders.
    static bw::Unit& panelUnit()
    {
        static bw::Unit* made = nullptr;
        if (made == nullptr) {
            for (bw::Tile* tile : player().getStartTile()->getTilesInRange(3, 0)) {
                if (isFree(*tile) && player().isVisible(*tile)) {
                    made = &spawn("Beta/Swarmling", player(), *tile);
                    break;
                }
            }
            EXPECT_NE(made, nullptr);
            for (int step = 0; step < 3; ++step) {
                gui().update(1.0 / 30.0);
            }
        }
        made->cancelAllOrders();
        return *made;
    }

    static void showPanelFully()
    {
        for (int step = 0; step < 30; ++step) {
            gui().update(1.0 / 30.0);
        }
        gui().rearrange();
    }

    // The key the player presses for the panel's slot: the first of its configured bindings.
    static std::string slotKey(std::size_t slot)
    {
        const std::string keys =
            application().getCore()->getConfiguration().get("Controls/UnitAction" + std::to_string(slot));
        return keys.substr(0, keys.find(' '));
    }

    static std::size_t slotOf(const brennix::gui::world::ActionButton& button)
    {
        const auto& buttons = selectionPanel().getActionButtons();
        const auto at = std::find_if(buttons.begin(), buttons.end(), [&](const auto& held) { return held.get() == &button; });
        return static_cast<std::size_t>(at - buttons.begin());
    }

    static brennix::gui::world::PlayerActionsPanel& playerActionsPanel()
    {
        return *screen().getWorldHUD()->getPlayerActionsPanel();
    }

    // The controlled player's actions that get a button, each with its place in the whole list.
    static std::vector<std::pair<bw::action::Action*, std::size_t>> shownPlayerActions()
    {
        std::vector<std::pair<bw::action::Action*, std::size_t>> shown;
        const std::vector<bw::action::Action*>& all = player().getActions().getActions();
        for (std::size_t at = 0; at < all.size(); ++at) {
            if (all[at]->getData().visible && all[at]->isUnlocked()) {
                shown.emplace_back(all[at], at);
            }
        }
        return shown;
    }

    // The controlled player can pay for a city while the scope lasts; its influence comes back
    // as it was.
    struct PlentyOfInfluence {
        PlentyOfInfluence() : resources(player().getResources()), influence(resources.getInfluence())
        {
            resources.setInfluence(influence + 10000.0, true);
        }
        PlentyOfInfluence(const PlentyOfInfluence&) = delete;
        PlentyOfInfluence& operator=(const PlentyOfInfluence&) = delete;
        ~PlentyOfInfluence() { resources.setInfluence(influence, true); }
        bw::resource::PlayerResources& resources;
        double influence;
    };

    static inline std::unique_ptr<brennix::test::GUIGame> started;
    static inline Marks marks;
    Heard heard;
};

TEST_F(SelectionControllerTest, ClicksSelectAnOwnUnitWithItsResponseAndEmptyGroundDeselects)
{
    Encounter& made = encounter();
    ASSERT_NE(made.attacker, nullptr);
    bw::Unit& own = *made.attacker;
    click(own.getTile());
    EXPECT_EQ(controller().getSelectedUnit(), &own);
    EXPECT_EQ(heard.names, std::vector<std::string>{"Unit"});
    EXPECT_EQ(marks.circle, &own);
    EXPECT_FALSE(marks.area.empty());
    // The scene shows them: the circle under the unit's group, the outline of the reachable tiles.
    brennix::scene::overlay::Overlay& overlays = application().getScene()->getOverlay();
    EXPECT_EQ(overlays.getSelectionCircle().getGroup(),
              &application().getScene()->getUnitGroupManager().get(own.getID()));
    EXPECT_TRUE(overlays.getMovementArea().isVisible());

    // Again: nothing is sent and nothing is said.
    controller().getSelectionListeners().remove(heard);
    controller().getSelectionListeners().add(heard);
    heard.names.clear();
    click(own.getTile());
    EXPECT_TRUE(heard.names.empty());

    // A unit whose type answers when selected says one of its variants.
    bw::Unit* speaker = nullptr;
    for (bw::Unit* unit : player().getUnits()) {
        if (unit->getType().getResponses().getSelect() != nullptr && !unit->isHeadquarters()) {
            speaker = unit;
            break;
        }
    }
    ASSERT_NE(speaker, nullptr);
    click(speaker->getTile());
    ASSERT_EQ(controller().getSelectedUnit(), speaker);
    EXPECT_EQ(controller().getVoiceSpeaker(), speaker);
    const bw::ActorResponse& response = *speaker->getType().getResponses().getSelect();
    const std::string said = controller().getLastResponseSound();
    ASSERT_GT(response.getSoundCount(), 1u);
    ASSERT_EQ(said.size(), response.getSound().size() + 1) << said;
    EXPECT_EQ(said.substr(0, response.getSound().size()), response.getSound());
    EXPECT_LT(static_cast<std::uint32_t>(said.back() - '0'), response.getSoundCount()) << said;
    heard.names.clear();

    // An enemy the player sees is selected too; the ground deselects.
    click(made.enemy->getTile());
    EXPECT_EQ(controller().getSelectedUnit(), made.enemy);
    click(*made.free);
    EXPECT_EQ(controller().getSelectedUnit(), nullptr);
    EXPECT_EQ(heard.names, (std::vector<std::string>{"Unit", "Nothing"}));
}

// A click on the city's banner over the map selects the city, not the headquarters under it.
TEST_F(SelectionControllerTest, AClickOnACitysBannerSelectsTheCity)
{
    ASSERT_FALSE(player().getCities().empty());
    bw::City& city = *player().getCities().front();
    controller().deselect();
    hover(city.getTile());
    // Frames drawn until the banner has its size and place over the map.
    const ferun::gui::Container* banner = screen().getWorldHUD()->getOverlay()->getCityContentContainer(city);
    ASSERT_NE(banner, nullptr);
    ASSERT_TRUE(frameUntil([banner] { return banner->isShown() && banner->getBox().getWidth() > 0; }, 30));
    const ferun::core::Vector point =
        brennix::gui::PlayReport::findBannerPoint(*screen().getWorldHUD()->getOverlay(), *banner);
    const auto scale = static_cast<float>(gui().getScale());
    const ferun::core::Vector at(point.x * scale, point.y * scale, 0, 1);
    mouse(ferun::input::Event::CursorMoved, at);
    mouse(ferun::input::Event::ButtonPressed, at, 0);
    mouse(ferun::input::Event::ButtonReleased, at, 0);
    EXPECT_EQ(controller().getSelectedCity(), &city);
    EXPECT_EQ(controller().getSelectedUnit(), nullptr);
    controller().deselect();
}

TEST_F(SelectionControllerTest, ARightReleaseOverAnEnemyQueuesTheApproachThenTheAttack)
{
    Encounter& made = encounter();
    ASSERT_NE(made.attacker, nullptr);
    bw::Unit& attacker = *made.attacker;
    bw::Tile& target = made.enemy->getTile();
    click(attacker.getTile());
    ASSERT_EQ(controller().getSelectedUnit(), &attacker);

    struct Case {
        const char* name;
        bool moveFirst;
        std::int32_t mods;
        std::size_t kept;
    } cases[] = {
        {"alone", false, 0, 0},
        {"a move without Shift is replaced", true, 0, 0},
        {"Shift keeps the earlier move", true, ferun::input::Keyboard::shift, 1},
    };
    for (const Case& entry : cases) {
        attacker.cancelAllOrders();
        if (entry.moveFirst) {
            rightClick(*made.free);
            ASSERT_EQ(ordersOf(attacker).size(), 1u) << entry.name;
            EXPECT_EQ(ordersOf(attacker)[0], (std::pair<std::string, bw::Tile*>{"Move", made.free})) << entry.name;
        }
        const ferun::core::Vector at = hover(target);
        mouse(ferun::input::Event::ButtonPressed, at, 1, entry.mods);
        EXPECT_EQ(controller().getMode(), Mode::PreviewingPath) << entry.name;
        // The preview shows the way there while the button is held.
        ASSERT_FALSE(marks.line.empty()) << entry.name;
        EXPECT_EQ(marks.line.front(), &attacker.getTile()) << entry.name;
        // The scene draws it: the curve, the red arrow onto the enemy, and the enemy's tile
        // alone highlighted.
        const brennix::scene::overlay::Overlay& overlays = application().getScene()->getOverlay();
        const brennix::scene::overlay::MovementLine& line = overlays.getMovementLine();
        EXPECT_TRUE(line.isVisible()) << entry.name;
        EXPECT_TRUE(line.getTravelCurve().isVisible()) << entry.name;
        EXPECT_TRUE(line.getAttackArrow().isVisible()) << entry.name;
        const ferun::core::Color& red = application().getCore()->getColorManager().get("Scene/Red", false);
        EXPECT_FLOAT_EQ(line.getAttackArrow().getColor().x, red.r) << entry.name;
        EXPECT_FLOAT_EQ(line.getTravelCurve().getColor().x, red.r) << entry.name;
        EXPECT_TRUE(overlays.getAttackHighlights().isVisible()) << entry.name;
        EXPECT_EQ(overlays.getAttackHighlights().getOverlayMesh().getIndexCount(), 6u) << entry.name;
        const std::vector<bw::Tile*> previewed = marks.line;
        mouse(ferun::input::Event::ButtonReleased, at, 1, entry.mods);
        EXPECT_EQ(controller().getMode(), Mode::None) << entry.name;

        const auto orders = ordersOf(attacker);
        ASSERT_EQ(orders.size(), entry.kept + 2) << entry.name;
        EXPECT_EQ(orders[entry.kept].first, "Move") << entry.name;
        ASSERT_NE(orders[entry.kept].second, nullptr) << entry.name;
        EXPECT_EQ(orders[entry.kept].second->getDistance(target), 1u) << entry.name;
        EXPECT_NE(std::find(previewed.begin(), previewed.end(), orders[entry.kept].second), previewed.end())
            << entry.name;
        EXPECT_EQ(orders[entry.kept + 1], (std::pair<std::string, bw::Tile*>{"Attack", &target})) << entry.name;
    }

    // Too little movement to get there this turn: the walk and the attack after it go on in a
    // later turn. The player is told so, and the aimed move's forecast goes with the button.
    attacker.cancelAllOrders();
    const double movement = attacker.getMovement();
    attacker.setMovement(1.0);
    const ferun::core::Vector at = hover(target);
    mouse(ferun::input::Event::ButtonPressed, at, 1);
    mouse(ferun::input::Event::ButtonReleased, at, 1);
    const auto orders = ordersOf(attacker);
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[0].first, "Move");
    EXPECT_EQ(orders[1], (std::pair<std::string, bw::Tile*>{"Attack", &target}));
    EXPECT_EQ(shownMessage(), "The unit cannot get there this turn: it goes on when you press Execute orders in a "
                              "later turn, and acts once it arrives.");
    EXPECT_FALSE(battlePanel().isVisible());
    attacker.cancelAllOrders();
    attacker.setMovement(movement);
}

// Choosing where a settler founds its city pulses a tip quad on each site the action suggests,
// each on its own tile, and they go when the choice ends.
TEST_F(SelectionControllerTest, ChoosingWhereToFoundACityPulsesTheSitesItSuggests)
{
    // A settler that can pay for a city, far enough from the start's city for one of its own.
    const PlentyOfInfluence plenty;
    bw::Unit* settler = nullptr;
    bw::action::Action* found = nullptr;
    std::vector<bw::Tile*> offered;
    // The land around a far tile is explored first: the sites are judged on what the player knows.
    for (bw::Tile* tile : player().getStartTile()->getTilesInRange(9, 6)) {
        if (!isFree(*tile)) {
            continue;
        }
        for (bw::Tile* near : tile->getTilesInRange(3, 0)) {
            player().setExplored(*near);
        }
        player().setExplored(*tile);
        bw::Unit& unit = spawn("Alpha/Settler", player(), *tile);
        found = unit.getActions().getFoundCity();
        offered = found != nullptr ? found->getSuggestedTargets() : std::vector<bw::Tile*>{};
        if (!offered.empty()) {
            settler = &unit;
            break;
        }
        world().getUnitManager().remove(unit);
        gui().update(1.0 / 30.0);
    }
    ASSERT_NE(settler, nullptr);
    gui().update(1.0 / 30.0);
    controller().selectAction(*found);
    ASSERT_TRUE(controller().isSelectingTarget());
    const brennix::scene::overlay::TipHighlights& tips = application().getScene()->getOverlay().getTipHighlights();
    ASSERT_EQ(tips.getModels().size(), offered.size());
    brennix::scene::Scene& scene = *application().getScene();
    for (std::size_t index = 0; index < offered.size(); ++index) {
        EXPECT_EQ(tips.getModels()[index]->getParent(), &scene.getTiles().get(offered[index]->getID()).getLayer(0));
    }
    controller().cancelTargetSelection();
    EXPECT_TRUE(tips.getModels().empty());
    controller().deselect();
    world().getUnitManager().remove(*settler);
    gui().update(1.0 / 30.0);
}

// A click on a tile the chosen action refuses gives no order and says why, in the action's own
// words; the map's hint over the tile says it too. A faction whose cities cost nothing reads
// "0", never "-0".
TEST_F(SelectionControllerTest, ATileTheChosenActionRefusesSaysWhyOnAClickAndInTheHint)
{
    const PlentyOfInfluence plenty;
    bw::Tile& start = *player().getStartTile();
    ASSERT_NE(start.getCity(), nullptr);
    // A settler far enough from the start's city, and the tiles its founding refuses.
    bw::Unit* settler = nullptr;
    for (bw::Tile* tile : start.getTilesInRange(9, 6)) {
        if (isFree(*tile)) {
            settler = &spawn("Alpha/Settler", player(), *tile);
            break;
        }
    }
    ASSERT_NE(settler, nullptr);
    bw::action::Action& found = *settler->getActions().getFoundCity();
    bw::Tile* close = nullptr;
    for (bw::Tile* tile : start.getTilesInRange(3, 2)) {
        if (isFree(*tile) && player().hasExplored(*tile) && bw::action::DeployCity::hasFreeSlotsForCity(*tile, player())) {
            close = tile;
            break;
        }
    }
    bw::Tile* unexplored = nullptr;
    for (bw::Tile* tile : world().getTileManager().getEntities()) {
        if (tile != nullptr && !player().hasExplored(*tile) && !tile->isOnMapEdge()) {
            unexplored = tile;
            break;
        }
    }
    ASSERT_NE(close, nullptr);
    ASSERT_NE(unexplored, nullptr);
    for (int step = 0; step < 3; ++step) {
        gui().update(1.0 / 30.0);
    }
    const std::string minimum = std::to_string(static_cast<const bw::action::FoundCity&>(found).getMinCityDistance() - 1);
    const struct {
        bw::Tile* tile;
        std::string reason;
    } cases[] = {
        {&start, "A city stands there already."},
        {close, "Too close to another city: no other city centre may lie within " + minimum + " tiles."},
        {unexplored, "The tile is not explored."},
    };
    for (const auto& entry : cases) {
        controller().selectAction(found);
        ASSERT_TRUE(controller().isSelectingTarget());
        hover(*entry.tile);
        EXPECT_NE(hintOf(controller()).find("<style color='GUI/Red'/>" + entry.reason), std::string::npos)
            << entry.reason << " in " << hintOf(controller());
        click(*entry.tile);
        EXPECT_EQ(shownMessage(), entry.reason);
        EXPECT_TRUE(settler->getOrders().empty()) << entry.reason;
        EXPECT_FALSE(controller().isSelectingTarget());
    }
    // A tile it takes has no reason, and every tile it refuses has one.
    for (bw::Tile* tile : settler->getTile().getTilesInRangeWithSelf(2, -1)) {
        player().setExplored(*tile);
    }
    for (bw::Tile* tile : settler->getTile().getTilesInRangeWithSelf(2, -1)) {
        EXPECT_EQ(found.getInvalidTargetReason(tile).empty(), found.isValid(tile)) << tile->getPositionKey();
    }

    for (const char* faction : {"Alpha", "Beta"}) {
        const bw::Faction& type = world().getFactionManager().get(faction);
        const std::string text = bw::action::DeployCity::formatDescription(found, 5, type);
        EXPECT_EQ(text.find("-0"), std::string::npos) << text;
    }
    controller().deselect();
    world().getUnitManager().remove(*settler);
    gui().update(1.0 / 30.0);
}

// The map aids follow the video settings in the running game: "Video/ShowGrid" and
// "Video/ShowCliffHighlights" switch the grid and every cliff strip through applySettings, the
// grid keeps its quad over the ground seen while hidden, and the game goes on.
TEST_F(SelectionControllerTest, TheGridAndTheCliffStripsFollowTheVideoSettings)
{
    brennix::scene::overlay::Overlay& overlays = application().getScene()->getOverlay();
    ferun::core::Configuration& configuration = application().getCore()->getConfiguration();
    const std::string saved[2] = {configuration.get("Video/ShowGrid"), configuration.get("Video/ShowCliffHighlights")};
    std::size_t strips = 0;
    for (const bool show : {true, false, true}) {
        configuration.set("Video/ShowGrid", show ? "1" : "0");
        configuration.set("Video/ShowCliffHighlights", show ? "0" : "1");
        overlays.applySettings();
        gui().update(1.0 / 30.0);
        EXPECT_EQ(overlays.getGrid().isVisible(), show);
        EXPECT_EQ(overlays.getGrid().getOverlayMesh().getVertexCount(), 4u);
        EXPECT_EQ(overlays.getCliffHighlights().isShown(), !show);
        strips = 0;
        for (const auto* strip : overlays.getCliffHighlights().getTiles().getAll()) {
            if (strip != nullptr) {
                ++strips;
                EXPECT_EQ(strip->isVisible(), !show);
            }
        }
    }
    EXPECT_GT(strips, 0u) << "the small map has cliffs";

    // The settings screen's switches store their key and reach the overlays at once.
    brennix::gui::SettingsHUD& settings = *screen().getSettingsHUD();
    for (const char* name : {"videoSettings.showGridCheckBox", "videoSettings.showCliffHighlightsCheckBox"}) {
        const brennix::gui::SettingsHUD::Setting* setting = settings.findSetting(name);
        ASSERT_NE(setting, nullptr) << name;
        ASSERT_NE(setting->checkBox, nullptr) << name;
        const bool grid = std::string(name).find("Grid") != std::string::npos;
        for (int flip = 0; flip < 2; ++flip) {
            const bool show = !setting->checkBox->isChecked();
            setting->checkBox->setChecked(show, true);
            EXPECT_EQ(configuration.getBool(grid ? "Video/ShowGrid" : "Video/ShowCliffHighlights"), show) << name;
            EXPECT_EQ(grid ? overlays.getGrid().isVisible() : overlays.getCliffHighlights().isShown(), show) << name;
        }
    }
    configuration.set("Video/ShowGrid", saved[0]);
    configuration.set("Video/ShowCliffHighlights", saved[1]);
    overlays.applySettings();
}

TEST_F(SelectionControllerTest, OrdersThatCannotBeGivenAreNotSentAndTheReasonIsShown)
{
    Encounter& made = encounter();
    ASSERT_NE(made.attacker, nullptr);
    made.attacker->cancelAllOrders();
    made.enemy->cancelAllOrders();
    bw::Unit* ownOther = nullptr;
    for (bw::Unit* unit : player().getUnits()) {
        if (unit != made.attacker && !unit->isHeadquarters()) {
            ownOther = unit;
            break;
        }
    }
    ASSERT_NE(ownOther, nullptr);
    struct Case {
        const char* name;
        bw::Unit* selected;
        bw::Tile* target;
        const char* message;
    } cases[] = {
        {"another player's unit", made.enemy, made.free, "You cannot give orders to another player's units."},
        {"a tile the unit cannot enter", made.attacker, &ownOther->getTile(), "The unit cannot reach that tile."},
    };
    for (const Case& entry : cases) {
        click(entry.selected->getTile());
        ASSERT_EQ(controller().getSelectedUnit(), entry.selected) << entry.name;
        const std::size_t before = entry.selected->getOrders().size();
        rightClick(*entry.target);
        EXPECT_EQ(entry.selected->getOrders().size(), before) << entry.name;
        EXPECT_EQ(shownMessage(), entry.message) << entry.name;
    }

    // While a game loads its world holds no game, and while the scene is rebuilt its map is
    // not the one shown: a click over the unit selects nothing either way.
    controller().deselect();
    const ferun::core::Vector at = hover(made.attacker->getTile());
    brennix::scene::Scene& scene = *application().getScene();
    for (const bool loading : {true, false}) {
        if (loading) {
            world().setGameLoaded(false);
        } else {
            scene.buildAsync();
        }
        mouse(ferun::input::Event::ButtonPressed, at, 0);
        mouse(ferun::input::Event::ButtonReleased, at, 0);
        if (loading) {
            world().setGameLoaded(true);
        } else {
            scene.joinBuild();
            screen().onSceneBuilt();
        }
        EXPECT_EQ(controller().getSelectedUnit(), nullptr) << loading;
    }
    // Afterwards the same click selects it.
    mouse(ferun::input::Event::ButtonPressed, at, 0);
    mouse(ferun::input::Event::ButtonReleased, at, 0);
    EXPECT_EQ(controller().getSelectedUnit(), made.attacker);
}

TEST_F(SelectionControllerTest, SelectNextVisitsEachUnitNeedingOrdersOncePerPassThenFallsBackToTheHistory)
{
    Encounter& made = encounter();
    ASSERT_NE(made.attacker, nullptr);
    controller().resetCycling();
    const std::vector<bw::Unit*> needing = player().getUnitsNeedingOrders();
    ASSERT_GE(needing.size(), 2u);
    std::vector<bw::Unit*> visited;
    for (std::size_t step = 0; step < needing.size(); ++step) {
        key("Tab");
        ASSERT_NE(controller().getSelectedUnit(), nullptr) << step;
        visited.push_back(controller().getSelectedUnit());
    }
    EXPECT_EQ(std::set<bw::Unit*>(visited.begin(), visited.end()), std::set<bw::Unit*>(needing.begin(), needing.end()));
    // The pass is over: the oldest of the history that still needs orders, and a new pass.
    key("Tab");
    EXPECT_EQ(controller().getSelectedUnit(), visited.front());
    key("Tab");
    EXPECT_NE(controller().getSelectedUnit(), visited.front());
    EXPECT_EQ(controller().getVisitedUnits().size(), 1u);
    // Back through the history.
    bw::Unit* second = controller().getSelectedUnit();
    key("Tab");
    key("Tab", ferun::input::Keyboard::shift);
    EXPECT_EQ(controller().getSelectedUnit(), second);
}

// The selection follows the world: the controlled player's new city is selected at once and
// another player's is not; a carrier that goes (its passengers go with it) leaves neither in the
// history, and a selected passenger is deselected once.
TEST_F(SelectionControllerTest, FoundedCitiesAndRemovedCarriersWithTheirPassengersChangeTheSelection)
{
    ASSERT_FALSE(player().getCities().empty());
    bw::City& own = *player().getCities().front();
    bw::City* foreign = nullptr;
    for (bw::City* city : world().getCityManager().getAll()) {
        if (city->findPlayer() != &player()) {
            foreign = city;
            break;
        }
    }
    if (foreign != nullptr) {
        controller().onMessage(bw::CityFoundedMessage(*foreign, world()));
        EXPECT_EQ(controller().getSelectedCity(), nullptr);
    }
    controller().onMessage(bw::CityFoundedMessage(own, world()));
    EXPECT_EQ(controller().getSelectedCity(), &own);
    EXPECT_EQ(heard.names, std::vector<std::string>{"City"});

    std::vector<bw::Tile*> free;
    for (bw::Tile* tile : player().getStartTile()->getTilesInRange(4, 0)) {
        if (free.size() < 2 && isFree(*tile) && player().isVisible(*tile)) {
            free.push_back(tile);
        }
    }
    ASSERT_EQ(free.size(), 2u);
    bw::Unit& carrier = spawn("Beta/Swarmling", player(), *free[0]);
    bw::Unit& passenger = spawn("Beta/Swarmling", player(), *free[1]);
    for (int step = 0; step < 3; ++step) {
        gui().update(1.0 / 30.0);
    }
    controller().selectUnit(carrier);
    controller().selectUnit(passenger);
    ASSERT_EQ(controller().getSelectedUnit(), &passenger);
    const auto holds = [](const std::deque<bw::Unit*>& history, const bw::Unit* unit) {
        return std::find(history.begin(), history.end(), unit) != history.end();
    };
    ASSERT_TRUE(holds(controller().getUnitHistory(), &carrier));
    carrier.getCargo().setSlotCount(1);
    carrier.getCargo().add(passenger);
    // The carrier's panel counts its passengers, white while one of them can still move.
    const brennix::gui::world::Overlay::UnitOverlay* panel =
        screen().getWorldHUD()->getOverlay()->findUnitOverlay(carrier.getID());
    ASSERT_NE(panel, nullptr);
    const ferun::core::Color disabled = application().getCore()->getColorManager().get("GUI/Disabled", true);
    for (const double movement : {1.0, 0.0}) {
        passenger.setMovement(movement);
        world().getUnitManager().getListeners().send(bw::UnitUpdatedMessage(carrier, world()));
        EXPECT_TRUE(panel->getCargoLabel()->isVisible()) << movement;
        EXPECT_EQ(captionOf(*panel->getCargoLabel()), "1") << movement;
        const ferun::core::Color shown = panel->getCargoLabel()->getColor();
        const ferun::core::Color wanted = movement > 0.0 ? ferun::core::Color(1, 1, 1, 1) : disabled;
        EXPECT_TRUE(shown.r == wanted.r && shown.g == wanted.g && shown.b == wanted.b && shown.a == wanted.a)
            << movement;
    }
    heard.names.clear();
    const bw::Unit* gone[] = {&carrier, &passenger};
    world().getUnitManager().remove(carrier);
    // The removal reaches the screen with the world's next update, which waits while the
    // computer players think (an earlier test may have ended the turn).
    frameUntil([] { return controller().getSelectedUnit() == nullptr; }, 120);
    EXPECT_EQ(controller().getSelectedUnit(), nullptr);
    EXPECT_EQ(heard.names, std::vector<std::string>{"Nothing"});
    for (const bw::Unit* unit : gone) {
        EXPECT_FALSE(holds(controller().getUnitHistory(), unit));
    }
}

// At the start of the player's turn, with cycling on and nothing selected, the unit needing
// orders nearest the camera is selected; a selected unit that still needs orders stays, and
// with cycling off nothing is selected.
TEST_F(SelectionControllerTest, TheTurnsStartSelectsTheUnitNeedingOrdersUnderTheCameraWhenCyclingIsOn)
{
    ferun::core::Configuration& configuration = application().getCore()->getConfiguration();
    const std::vector<bw::Unit*> needing = player().getUnitsNeedingOrders();
    ASSERT_GE(needing.size(), 2u);
    bw::Unit& near = *needing.back();
    bw::Unit& other = *needing.front();
    struct Case {
        const char* name;
        const char* autoCycle;
        bw::Unit* selected;
        bw::Unit* expected;
    } cases[] = {
        {"cycling off", "0", nullptr, nullptr},
        {"nothing selected", "1", nullptr, &near},
        {"a unit needing orders selected", "1", &other, &other},
    };
    for (const Case& entry : cases) {
        controller().deselect();
        hover(near.getTile());
        if (entry.selected != nullptr) {
            controller().selectUnit(*entry.selected);
        }
        configuration.set("General/AutoCycleUnits", entry.autoCycle);
        controller().onMessage(bw::TurnStartedMessage(world()));
        EXPECT_EQ(controller().getSelectedUnit(), entry.expected) << entry.name;
        // The turn starts a new history from what is selected.
        EXPECT_EQ(controller().getUnitHistory().size(), entry.expected != nullptr ? 1u : 0u) << entry.name;
    }
    configuration.set("General/AutoCycleUnits", "0");
    controller().deselect();
}

// Cycling moves on from the selected unit once an order it began has ended, and never because the
// unit merely changed: on a joined machine the host's records of a unit the player just selected
// (its refresh at the turn's start comes after the start itself) arrive as updates, and a unit
// that can only walk has no usable action, so each of them took the selection away.
TEST_F(SelectionControllerTest, CyclingMovesOnOnlyOnceAnOrderTheSelectedUnitBeganHasEnded)
{
    bw::Unit* walker = nullptr;
    for (bw::Tile* tile : player().getStartTile()->getTilesInRange(4, 0)) {
        if (!isFree(*tile) || !player().isVisible(*tile)) {
            continue;
        }
        bw::Unit& unit = spawn("Beta/Swarmling", player(), *tile);
        if (!unit.getActions().hasUsableAction()) {
            walker = &unit;
            break;
        }
        world().getUnitManager().remove(unit);
        gui().update(1.0 / 30.0);
    }
    ASSERT_NE(walker, nullptr) << "a free tile near the start without a target for the unit's actions";
    for (int step = 0; step < 3; ++step) {
        gui().update(1.0 / 30.0);
    }
    ASSERT_TRUE(walker->needsOrders());
    ASSERT_NE(walker->getCurrentOrder().findAction(), nullptr);
    ASSERT_EQ(walker->getCurrentOrder().getAction().getDurationInSeconds(), 0.0);
    ASSERT_TRUE(player().canAct());
    ferun::core::Configuration& configuration = application().getCore()->getConfiguration();
    configuration.set("General/AutoCycleUnits", "1");
    struct Case {
        const char* name;
        bool joined;
        // The unit began an order after its selection; then the turn started, when set.
        bool began;
        bool turnStarted;
        bool staysSelected;
    } cases[] = {
        {"the host's record of the unit just selected", true, false, false, true},
        {"a change of the idle unit on the host", false, false, false, true},
        {"its refresh after the turn's start, on a joined machine", true, true, true, true},
        {"the end of an order it began", false, true, false, false},
    };
    for (const Case& entry : cases) {
        controller().deselect();
        controller().selectUnit(*walker);
        ASSERT_EQ(controller().getSelectedUnit(), walker) << entry.name;
        world().setAuthoritative(!entry.joined);
        auto& units = world().getUnitManager().getListeners();
        if (entry.began) {
            units.send(bw::UnitOrderBegunMessage(*walker, world()));
        }
        if (entry.turnStarted) {
            controller().onMessage(bw::TurnStartedMessage(world()));
        }
        units.send(bw::UnitUpdatedMessage(*walker, world()));
        world().setAuthoritative(true);
        EXPECT_EQ(controller().getSelectedUnit() == walker, entry.staysSelected) << entry.name;
    }
    configuration.set("General/AutoCycleUnits", "0");
    controller().deselect();
    world().getUnitManager().remove(*walker);
    gui().update(1.0 / 30.0);
}

// With cycling on, the selection and the camera stay with a unit that walks to an enemy and
// attacks it until the fight has been seen: not when the walk ends with the attack still to come,
// nor while either unit still shows its part of the fight (members firing, falling).
TEST_F(SelectionControllerTest, CyclingWaitsUntilTheWalkAndTheFightHaveBeenSeenToTheirEnd)
{
    bw::Player* enemyPlayer = nullptr;
    for (bw::Player* other : world().getPlayerManager().getAll()) {
        if (other != &player() && other->getRelations().isEnemy(&player()) && !other->isNeutral()) {
            enemyPlayer = other;
            break;
        }
    }
    ASSERT_NE(enemyPlayer, nullptr);
    // A fight, and a killing blow: the unit it kills is seen to fall and to go from the map (its
    // banner with it) before the selection and the camera move on.
    for (const bool killing : {false, true}) {
        SCOPED_TRACE(killing ? "a killing blow" : "a fight");
        bw::Unit* attacker = nullptr;
        bw::Unit* enemy = nullptr;
        for (bw::Tile* from : player().getStartTile()->getTilesInRange(5, 0)) {
            for (bw::Tile* to : from->getTilesInRange(2, 0)) {
                if (attacker != nullptr || !isFree(*from) || !isFree(*to) || from->getDistance(*to) != 2 ||
                    !player().isVisible(*from) || !player().isVisible(*to)) {
                    continue;
                }
                bw::Unit& own = spawn("Beta/Swarmling", player(), *from);
                bw::Unit& other = spawn("Alpha/Trooper", *enemyPlayer, *to);
                bw::PathParameters request(from, to, &own);
                request.maxSteps = bw::PathParameters::noLimit;
                const bw::Path& path = world().getPathfinder().findPath(request);
                if (own.getDefaultAction(*to) == own.getActions().getAttack() && path.nodes.size() >= 2 &&
                    path.attackTarget == &other) {
                    attacker = &own;
                    enemy = &other;
                    break;
                }
                world().getUnitManager().remove(other);
                world().getUnitManager().remove(own);
                gui().update(1.0 / 30.0);
            }
        }
        ASSERT_NE(attacker, nullptr);
        if (killing) {
            enemy->setHitpoints(0.01, nullptr);
        }
        for (int step = 0; step < 3; ++step) {
            gui().update(1.0 / 30.0);
        }
        ferun::core::Configuration& configuration = application().getCore()->getConfiguration();
        configuration.set("General/AutoCycleUnits", "1");
        controller().selectUnit(*attacker);
        ASSERT_EQ(controller().getSelectedUnit(), attacker);
        rightClick(enemy->getTile());
        const auto orders = ordersOf(*attacker);
        ASSERT_EQ(orders.size(), 2u);
        EXPECT_EQ(orders.back().first, "Attack");

        brennix::scene::unit::UnitGroupManager& groups = application().getScene()->getUnitGroupManager();
        const std::uint32_t attackerID = attacker->getID();
        const std::uint32_t enemyID = enemy->getID();
        const auto showing = [&groups](std::uint32_t id) {
            const brennix::scene::unit::UnitGroup* group = groups.find(id);
            return group != nullptr && group->isShowingTimedOrder();
        };
        std::string early;
        bool attacked = false;
        bool killed = false;
        const bool movedOn = frameUntil(
            [&] {
                bw::Unit* unit = world().getUnitManager().find(attackerID);
                const bw::Unit* target = world().getUnitManager().find(enemyID);
                attacked = attacked ||
                           (unit != nullptr && unit->getCurrentOrder().findAction() == unit->getActions().getAttack());
                killed = killed || target == nullptr || target->isDead();
                if (controller().getSelectedUnit() == attacker) {
                    return false;
                }
                if (unit != nullptr && !unit->getOrders().empty() && !ordersOf(*unit).empty() &&
                    ordersOf(*unit).back().first == "Attack") {
                    early = "the attack was still to come";
                } else if (showing(attackerID) || showing(enemyID)) {
                    early = "the fight was still on screen";
                } else if (target != nullptr && target->isDead()) {
                    early = "the dead unit was still on the map";
                }
                return true;
            },
            240);
        configuration.set("General/AutoCycleUnits", "0");
        EXPECT_TRUE(movedOn) << "cycling moves on once the fight has been seen";
        EXPECT_TRUE(attacked);
        EXPECT_EQ(killed, killing);
        EXPECT_EQ(early, "") << "the selection left while " << early;
        controller().deselect();
        for (const std::uint32_t id : {attackerID, enemyID}) {
            if (bw::Unit* left = world().getUnitManager().find(id)) {
                world().getUnitManager().remove(*left);
            }
        }
        gui().update(1.0 / 30.0);
    }
}

// A unit's panel draws its morale bar at the unit's morale, in the colour of its state: broken
// before shaken before steady.
TEST_F(SelectionControllerTest, AUnitsPanelDrawsItsMoraleInTheColourOfItsState)
{
    bw::Tile* free = nullptr;
    for (bw::Tile* tile : player().getStartTile()->getTilesInRange(4, 0)) {
        if (isFree(*tile) && player().isVisible(*tile)) {
            free = tile;
            break;
        }
    }
    ASSERT_NE(free, nullptr);
    bw::Unit& unit = spawn("Beta/Swarmling", player(), *free);
    for (int step = 0; step < 3; ++step) {
        gui().update(1.0 / 30.0);
    }
    const brennix::gui::world::Overlay::UnitOverlay* panel =
        screen().getWorldHUD()->getOverlay()->findUnitOverlay(unit.getID());
    ASSERT_NE(panel, nullptr);
    const double maximum = unit.getMoraleMax();
    ASSERT_GT(maximum, 0.0);
    ferun::core::ColorManager& colors = application().getCore()->getColorManager();
    std::set<std::string> states;
    for (const double fraction : {1.0, 0.6, 0.4, 0.2, 0.0}) {
        unit.setMorale(fraction * maximum, nullptr);
        world().getUnitManager().getListeners().send(bw::UnitUpdatedMessage(unit, world()));
        const std::string key = unit.isBroken() ? "GUI/Broken" : unit.isShaken() ? "GUI/Shaken" : "GUI/Morale";
        states.insert(key);
        const ferun::core::Color shown = panel->getMoraleBar()->getStartColor();
        const ferun::core::Color wanted = colors.get(key, true);
        EXPECT_TRUE(shown.r == wanted.r && shown.g == wanted.g && shown.b == wanted.b && shown.a == wanted.a)
            << fraction << " " << key;
        EXPECT_DOUBLE_EQ(panel->getMoraleBar()->getProgress(), unit.getMorale() / maximum) << fraction;
        EXPECT_TRUE(panel->getMoraleBar()->isVisible()) << fraction;
    }
    // The falling morale left the steady state (which lowered states a unit can reach depends on
    // its type's traits).
    EXPECT_GE(states.size(), 2u);
    EXPECT_EQ(states.count("GUI/Morale"), 1u);
    world().getUnitManager().remove(unit);
    gui().update(1.0 / 30.0);
}

// A second click on the selected headquarters unit in its city selects the city.
TEST_F(SelectionControllerTest, ASecondClickOnTheSelectedHeadquartersSelectsItsCity)
{
    ASSERT_FALSE(player().getCities().empty());
    bw::City& city = *player().getCities().front();
    bw::Unit* headquarters = city.findHeadquartersUnit();
    ASSERT_NE(headquarters, nullptr);
    ASSERT_EQ(headquarters->findTile(), &city.getTile());
    click(city.getTile());
    EXPECT_EQ(controller().getSelectedUnit(), headquarters);
    click(city.getTile());
    EXPECT_EQ(controller().getSelectedCity(), &city);
    EXPECT_EQ(heard.names, (std::vector<std::string>{"Unit", "City"}));
    controller().deselect();
}

// Control with the left button marks the tile under the cursor for the player and a second time
// takes the mark away; neither click selects the unit standing there.
TEST_F(SelectionControllerTest, ControlAndTheLeftButtonMarkTheTileUnderTheCursorAndSelectNothing)
{
    Encounter& made = encounter();
    ASSERT_NE(made.attacker, nullptr);
    const bw::Tile& tile = made.attacker->getTile();
    const ferun::core::Vector at = hover(tile);
    for (const bool marked : {true, false}) {
        mouse(ferun::input::Event::ButtonPressed, at, 0, ferun::input::Keyboard::control);
        mouse(ferun::input::Event::ButtonReleased, at, 0, ferun::input::Keyboard::control);
        EXPECT_EQ(player().getMarkedTiles().count(tile.getID()), marked ? 1u : 0u) << marked;
        EXPECT_EQ(controller().getSelectedUnit(), nullptr) << marked;
    }
    EXPECT_TRUE(heard.names.empty());

    // The HUD's mark button asks for the tile as any action asks for its target; the click on
    // the map marks it.
    ferun::gui::Button& button = *screen().getWorldHUD()->getMarkTileButton();
    ASSERT_TRUE(button.isVisible());
    screen().getWorldHUD()->onMessage(ferun::gui::ComponentClickedMessage(button));
    EXPECT_EQ(controller().getMode(), Mode::SelectingTarget);
    ASSERT_NE(controller().getSelectedAction(), nullptr);
    EXPECT_EQ(controller().getSelectedAction(), player().getActions().getMarkTile());
    click(tile);
    EXPECT_EQ(player().getMarkedTiles().count(tile.getID()), 1u);
    player().toggleMarkedTile(tile);
    controller().cancelTargetSelection();
    controller().deselect();
    heard.names.clear();
}

// Each new selection lets the camera go after the other players' actions again as the setting
// says, from the first action on, and the map shows what the controlled player knows; a
// spectator instead sees through the eyes of the owner of what it picked, the camera staying.
TEST_F(SelectionControllerTest, SelectionsLetTheCameraFollowOthersAsSetAndASpectatorSeesAsTheOwner)
{
    Encounter& made = encounter();
    ASSERT_NE(made.enemy, nullptr);
    brennix::scene::Scene& scene = *application().getScene();
    brennix::scene::CameraManager& camera = scene.getCameraManager();
    brennix::scene::posteffect::FogOfWar& fog = scene.getPostEffects().getFogOfWar();
    ferun::core::Configuration& configuration = application().getCore()->getConfiguration();
    const std::string scrollToAction = configuration.get("General/ScrollToAction");
    for (const bool follow : {false, true}) {
        configuration.setBool("General/ScrollToAction", follow);
        fog.setPlayer(made.enemy->findPlayer());
        controller().selectUnit(*made.attacker);
        EXPECT_EQ(camera.isFollowingActions(), follow);
        EXPECT_EQ(camera.getFollowedActor(), nullptr);
        EXPECT_EQ(camera.getFollowScore(), std::numeric_limits<double>::max());
        EXPECT_EQ(fog.getPlayer(), nullptr);
        controller().deselect();
    }

    const bw::Faction* faction = &player().getFaction();
    const bw::Faction* spectator = nullptr;
    for (const bw::Faction* candidate : world().getFactionManager().getAll()) {
        spectator = candidate != nullptr && candidate->getName() == "Spectator" ? candidate : spectator;
    }
    ASSERT_NE(spectator, nullptr);
    player().setFaction(spectator);
    controller().selectUnit(*made.enemy);
    EXPECT_EQ(controller().getSelectedUnit(), made.enemy);
    EXPECT_FALSE(camera.isFollowingActions());
    EXPECT_EQ(fog.getPlayer(), made.enemy->findPlayer());
    controller().selectUnit(*made.attacker);
    EXPECT_EQ(fog.getPlayer(), &player());
    controller().deselect();
    EXPECT_EQ(fog.getPlayer(), nullptr);
    player().setFaction(faction);
    configuration.set("General/ScrollToAction", scrollToAction);
    controller().deselect();
    heard.names.clear();
}

// While something holds the selection panel's highlight (a tip that explains the panel),
// SelectNext only lets go of the selected unit and with nothing selected does nothing; once the
// hold ends it steps through the units again.
TEST_F(SelectionControllerTest, SelectNextOnlyLetsGoOfTheUnitWhileTheSelectionPanelsHighlightIsHeld)
{
    Encounter& made = encounter();
    ASSERT_NE(made.attacker, nullptr);
    ASSERT_FALSE(player().getUnitsNeedingOrders().empty());
    controller().resetCycling();
    brennix::gui::world::SelectionPanel& panel = selectionPanel();
    panel.setKeepHighlighted(true);
    panel.setHighlighted(true);
    controller().selectUnit(*made.attacker);
    heard.names.clear();
    key("Tab");
    EXPECT_EQ(controller().getSelectedUnit(), nullptr);
    key("Tab");
    EXPECT_EQ(controller().getSelectedUnit(), nullptr);
    EXPECT_EQ(heard.names, std::vector<std::string>{"Nothing"});
    panel.setKeepHighlighted(false);
    panel.setHighlighted(false);
    EXPECT_EQ(panel.getHighlight(), nullptr);
    key("Tab");
    EXPECT_NE(controller().getSelectedUnit(), nullptr);
    controller().deselect();
}

// A unit the player's city finishes reports with its type's response, spoken at the new unit;
// another player's finished unit says nothing here. Every response of the data can be heard:
// the sound of each of its variants is there.
TEST_F(SelectionControllerTest, AUnitTheCityFinishesReportsWithItsProductionResponse)
{
    Encounter& made = encounter();
    ASSERT_NE(made.enemy, nullptr);
    ASSERT_FALSE(player().getCities().empty());
    bw::BuildingGroup* producer = nullptr;
    bw::action::ProduceUnit* produce = nullptr;
    for (bw::BuildingGroup* group : player().getCities().front()->getBuildingGroups()) {
        for (bw::action::Action* action : group->getActions().getActions()) {
            auto* candidate = dynamic_cast<bw::action::ProduceUnit*>(action);
            if (produce == nullptr && candidate != nullptr &&
                candidate->getUnitType().getResponses().getProductionCompleted() != nullptr) {
                producer = group;
                produce = candidate;
            }
        }
    }
    ASSERT_NE(produce, nullptr) << "a unit the player's city trains answers when it is done";
    const bw::ActorResponse& response = *produce->getUnitType().getResponses().getProductionCompleted();

    // Every answer of every type names sounds the data holds, each of its variants.
    ferun::audio::CachedSoundManager& sounds = application().getAudio()->getCachedSoundManager();
    const auto expectHeard = [&](const bw::ActorResponses& responses, const std::string& owner) {
        std::vector<const bw::ActorResponse*> all{responses.getSelect(), responses.getMove(), responses.getAttack(),
                                                  responses.getProductionCompleted()};
        for (const auto& [action, answer] : responses.getActionResponses()) {
            all.push_back(answer.get());
        }
        for (const bw::ActorResponse* answer : all) {
            const std::uint32_t count = answer != nullptr ? std::max(answer->getSoundCount(), 1u) : 0u;
            for (std::uint32_t variant = 0; variant < count; ++variant) {
                const std::string name = answer->getSound() + (count > 1 ? std::to_string(variant) : "");
                EXPECT_NE(sounds.find(name), nullptr) << owner << ": " << name;
            }
        }
    };
    for (const bw::UnitType* type : world().getUnitTypeManager().getAll()) {
        expectHeard(type->getResponses(), type->ferun::core::XMLResource::getName());
    }
    for (const bw::CityType* type : world().getCityTypeManager().getAll()) {
        expectHeard(type->getResponses(), type->ferun::core::XMLResource::getName());
    }

    ASSERT_NE(made.enemy->getType().getResponses().getProductionCompleted(), nullptr);
    const std::string before = controller().getLastResponseSound();
    controller().onMessage(bw::UnitProducedMessage(*made.enemy, world()));
    EXPECT_EQ(controller().getLastResponseSound(), before);
    EXPECT_NE(controller().getVoiceSpeaker(), made.enemy);

    const std::vector<bw::Unit*> had = player().getUnits();
    producer->setOrder(bw::Order(*produce, nullptr));
    produce->end();
    bw::Unit* trained = nullptr;
    for (bw::Unit* unit : player().getUnits()) {
        if (std::find(had.begin(), had.end(), unit) == had.end()) {
            trained = unit;
        }
    }
    ASSERT_NE(trained, nullptr);
    EXPECT_EQ(&trained->getType(), &produce->getUnitType());
    EXPECT_EQ(controller().getLastResponseSound(), response.getSound());
    EXPECT_EQ(controller().getVoiceSpeaker(), trained);
    world().getUnitManager().remove(*trained);
    gui().update(1.0 / 30.0);
}

// Holding Control while the right button previews switches the line at once to the way to the
// tile from which the unit hurts the target most, and the order's approach then ends there; the
// attacker and its target are placed where that tile is not the end of the plain way.
TEST_F(SelectionControllerTest, ControlSwitchesThePreviewAndTheApproachToTheMostDamagingAttackPosition)
{
    Encounter& made = encounter();
    ASSERT_NE(made.enemy, nullptr);
    bw::Player& enemyPlayer = made.enemy->getPlayer();
    bw::Pathfinder& pathfinder = world().getPathfinder();
    bw::Unit* attacker = nullptr;
    bw::Unit* enemy = nullptr;
    bw::Tile* plainEnd = nullptr;
    bw::Tile* bestEnd = nullptr;
    bw::Tile* bestApproach = nullptr;
    for (bw::Tile* from : player().getStartTile()->getTilesInRange(5, 0)) {
        for (bw::Tile* to : from->getTilesInRange(3, 0)) {
            if (attacker != nullptr || !isFree(*from) || !isFree(*to) || from->getDistance(*to) < 2 ||
                !player().isVisible(*from) || !player().isVisible(*to)) {
                continue;
            }
            bw::Unit& mover = spawn("Beta/Swarmling", player(), *from);
            bw::Unit& target = spawn("Alpha/Trooper", enemyPlayer, *to);
            // The controller's two requests: the preview's, and the order's, which stops at a
            // zone of control.
            bw::PathParameters preview(from, to, &mover);
            preview.useControlledPlayerView = true;
            preview.maxSteps = bw::PathParameters::noLimit;
            bw::PathParameters order = preview;
            order.stopAtZoneOfControl = true;
            bw::Tile* plain = pathfinder.findPath(preview).getLastTile();
            bw::Tile* best = pathfinder.getMostDamagingAttackPath(preview).getLastTile();
            bw::Tile* approach = pathfinder.getMostDamagingAttackPath(order).getLastTile();
            if (mover.getDefaultAction(*to) == mover.getActions().getAttack() && plain != nullptr && best != nullptr &&
                plain != best && approach != nullptr && approach != from) {
                attacker = &mover;
                enemy = &target;
                plainEnd = plain;
                bestEnd = best;
                bestApproach = approach;
                break;
            }
            world().getUnitManager().remove(target);
            world().getUnitManager().remove(mover);
            gui().update(1.0 / 30.0);
        }
    }
    ASSERT_NE(attacker, nullptr) << "no place near the start where the two ways end apart";
    for (int step = 0; step < 3; ++step) {
        gui().update(1.0 / 30.0);
    }
    click(attacker->getTile());
    ASSERT_EQ(controller().getSelectedUnit(), attacker);
    const ferun::core::Vector at = hover(enemy->getTile());
    mouse(ferun::input::Event::ButtonPressed, at, 1);
    ASSERT_EQ(controller().getMode(), Mode::PreviewingPath);
    ASSERT_FALSE(marks.line.empty());
    EXPECT_EQ(marks.line.back(), plainEnd);

    // The Control key alone refreshes the preview; the cursor has not moved.
    ferun::input::Event control;
    control.type = ferun::input::Event::KeyPressed;
    control.key = 341;
    dispatch(control, ferun::input::Keyboard::control);
    ASSERT_FALSE(marks.line.empty());
    EXPECT_EQ(marks.line.back(), bestEnd);

    mouse(ferun::input::Event::ButtonReleased, at, 1, ferun::input::Keyboard::control);
    EXPECT_EQ(ordersOf(*attacker), (std::vector<std::pair<std::string, bw::Tile*>>{
                                       {"Move", bestApproach}, {"Attack", &enemy->getTile()}}));
    control.type = ferun::input::Event::KeyReleased;
    dispatch(control, 0);

    controller().deselect();
    world().getUnitManager().remove(*enemy);
    world().getUnitManager().remove(*attacker);
    gui().update(1.0 / 30.0);
}

// A unit in view speaks now and then: the delay is drawn on its first frame in view, and when it
// has run out the line of the unit's situation rises in the long effect and starts the map's
// cooldown. The cooldown, the switch and an empty line each keep a bark back.
TEST_F(SelectionControllerTest, AUnitInViewBarksWhenItsDelayRunsOutAndTheCooldownAndTheSwitchHoldBarksBack)
{
    bw::Unit* speaker = nullptr;
    for (bw::Unit* unit : player().getUnits()) {
        // A unit whose type has lines to say.
        if (speaker == nullptr && !unit->isHeadquarters() && !unit->getBarkText("Idle", 1).empty() &&
            player().isVisible(unit->getTile())) {
            speaker = unit;
        }
    }
    ASSERT_NE(speaker, nullptr);
    hover(speaker->getTile());
    brennix::gui::world::Overlay& overlay = *screen().getWorldHUD()->getOverlay();
    brennix::gui::world::Overlay::UnitFloatingOverlay* floating = overlay.findUnitFloatingOverlay(speaker->getID());
    ASSERT_NE(floating, nullptr);
    ASSERT_TRUE(frameUntil([&] { return floating->isVisible() && floating->getBarkTimer() >= 0.0 && floating->getQueue().empty(); }, 60));
    EXPECT_LE(floating->getBarkTimer(), 300.0);

    overlay.setBarkCooldown(0.0);
    floating->update(floating->getBarkTimer());
    ASSERT_FALSE(floating->getQueue().empty());
    const std::string prefix = "<style name='Shadowed'/>";
    const auto& [text, effect] = floating->getQueue().back();
    EXPECT_EQ(effect, "FloatingOverlayLong");
    EXPECT_EQ(text.rfind(prefix, 0), 0u) << text;
    EXPECT_GT(text.size(), prefix.size()) << text;
    EXPECT_DOUBLE_EQ(overlay.getBarkCooldown(), brennix::gui::world::Overlay::barkCooldownSeconds);
    EXPECT_GE(floating->getBarkTimer(), 60.0) << "the next delay";
    EXPECT_LE(floating->getBarkTimer(), 300.0) << "the next delay";

    ferun::core::Configuration& configuration = application().getCore()->getConfiguration();
    struct Case {
        const char* name;
        const char* showBarks;
        double cooldown;
        const char* line;
        bool shown;
    } cases[] = {
        {"a line", "1", 0.0, "Hold the line.", true},
        {"within the cooldown", "1", 1.5, "Hold the line.", false},
        {"switched off", "0", 0.0, "Hold the line.", false},
        {"no line", "1", 0.0, "", false},
    };
    for (const Case& entry : cases) {
        configuration.set("General/ShowBarks", entry.showBarks);
        overlay.setBarkCooldown(entry.cooldown);
        const std::size_t queued = floating->getQueue().size();
        EXPECT_EQ(floating->showBark(entry.line), entry.shown) << entry.name;
        EXPECT_EQ(floating->getQueue().size(), queued + (entry.shown ? 1 : 0)) << entry.name;
        EXPECT_DOUBLE_EQ(overlay.getBarkCooldown(),
                         entry.shown ? brennix::gui::world::Overlay::barkCooldownSeconds : entry.cooldown)
            << entry.name;
    }
    EXPECT_EQ(floating->getQueue().back().first, prefix + "Hold the line.");
    configuration.set("General/ShowBarks", "1");

    // A watcher's shot at a unit that came into its sight says so; an ordinary attack does not.
    // The attack is made current inside a preview's scope, where it does not begin.
    Encounter& made = encounter();
    ASSERT_NE(made.enemy, nullptr);
    bw::action::Action* attack = speaker->getActions().getAttack();
    ASSERT_NE(attack, nullptr);
    const bw::Order previous = speaker->getCurrentOrder();
    ASSERT_NE(previous.findAction(), nullptr);
    // No bark comes between.
    overlay.setBarkCooldown(100.0);
    for (const bool watching : {false, true}) {
        const std::size_t queued = floating->getQueue().size();
        if (watching) {
            speaker->addOverwatchTarget(*made.enemy);
        }
        {
            bw::World::TemporaryScope scope(world());
            speaker->setOrder(bw::Order(*attack, &made.enemy->getTile()));
            overlay.onMessage(bw::UnitOrderBegunMessage(*speaker, world()));
            speaker->setOrder(previous);
        }
        ASSERT_EQ(floating->getQueue().size(), queued + (watching ? 1 : 0)) << watching;
        if (watching) {
            EXPECT_EQ(floating->getQueue().back(),
                      (std::pair<std::string, std::string>{brennix::gui::getText(overlay, "Overlay/Overwatch"),
                                                           "FloatingOverlay"}));
        }
    }
    speaker->clearOverwatchTargets();
    overlay.setBarkCooldown(0.0);
}

TEST_F(SelectionControllerTest, ABuildingGroupSelectsItsCityFirstAndDisbandAsksFirst)
{
    const std::vector<bw::City*> cities = player().getCities();
    ASSERT_FALSE(cities.empty());
    bw::City& city = *cities.front();
    ASSERT_FALSE(city.getBuildingGroups().empty());
    bw::BuildingGroup& group = *city.getBuildingGroups().front();
    controller().selectBuildingGroup(group);
    EXPECT_EQ(heard.names, (std::vector<std::string>{"City", "Group"}));
    EXPECT_EQ(controller().getSelectedCity(), &city);
    EXPECT_EQ(controller().getSelectedActor(), &group);

    Encounter& made = encounter();
    ASSERT_NE(made.attacker, nullptr);
    bw::Unit& unit = *made.attacker;
    unit.cancelAllOrders();
    bw::action::Action* disband = unit.getActions().find("Disband");
    ASSERT_NE(disband, nullptr);
    brennix::gui::StatusPanel& panel = *gui().getStatusPanel();
    controller().selectAction(*disband);
    EXPECT_EQ(controller().getSelectedUnit(), &unit);
    EXPECT_EQ(controller().getMode(), Mode::Confirming);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_NE(panel.getInfoLabel()->getCaption().toUTF8().find(unit.getName()), std::string::npos);
    EXPECT_TRUE(ordersOf(unit).empty());

    panel.onMessage(ferun::gui::ComponentClickedMessage(*panel.getCancelButton()));
    EXPECT_EQ(controller().getMode(), Mode::None);
    EXPECT_TRUE(ordersOf(unit).empty());

    // A selection cleared while the question is up (the unit gone, another selected) takes
    // the question down; a late answer gives no order.
    controller().selectAction(*disband);
    ASSERT_EQ(controller().getMode(), Mode::Confirming);
    controller().deselect();
    EXPECT_FALSE(panel.isVisible());
    panel.onMessage(ferun::gui::ComponentClickedMessage(*panel.getOKButton()));
    EXPECT_TRUE(ordersOf(unit).empty());

    controller().selectAction(*disband);
    ASSERT_EQ(controller().getMode(), Mode::Confirming);
    panel.onMessage(ferun::gui::ComponentClickedMessage(*panel.getOKButton()));
    EXPECT_EQ(controller().getMode(), Mode::None);
    EXPECT_EQ(ordersOf(unit), (std::vector<std::pair<std::string, bw::Tile*>>{{"Disband", nullptr}}));
    unit.cancelAllOrders();
}

TEST_F(SelectionControllerTest, ChoosingATargetOrdersTheActionThereAndARightClickCancels)
{
    Encounter& made = encounter();
    ASSERT_NE(made.attacker, nullptr);
    bw::Unit& unit = *made.attacker;
    bw::action::Action& attack = *unit.getActions().getAttack();
    bw::action::Action& move = *unit.getActions().getMove();
    ASSERT_FALSE(attack.isValid(made.free));

    // A right click gives up the choice.
    unit.cancelAllOrders();
    controller().selectAction(move);
    EXPECT_EQ(controller().getMode(), Mode::SelectingTarget);
    rightClick(*made.free);
    EXPECT_EQ(controller().getMode(), Mode::None);
    EXPECT_EQ(heard.names, (std::vector<std::string>{"Unit", "Action", "Canceled"}));
    EXPECT_TRUE(ordersOf(unit).empty());

    struct Case {
        const char* name;
        bw::action::Action* action;
        bw::Tile* target;
        std::int32_t mods;
        std::vector<std::string> orders;
        Mode after;
    } cases[] = {
        {"a move", &move, made.free, 0, {"Move"}, Mode::None},
        {"an invalid target gives no order but ends the choice", &attack, made.free, 0, {}, Mode::None},
        {"with Shift the choice goes on", &move, made.free, ferun::input::Keyboard::shift, {"Move"},
         Mode::SelectingTarget},
    };
    for (const Case& entry : cases) {
        unit.cancelAllOrders();
        controller().selectAction(*entry.action);
        ASSERT_EQ(controller().getSelectedAction(), entry.action) << entry.name;
        // The scene marks the hovered tile green where the action may go and red elsewhere, with
        // the line of the way there only where it may.
        hover(*entry.target);
        const brennix::scene::overlay::Overlay& overlays = application().getScene()->getOverlay();
        const bool valid = entry.action->isValid(entry.target);
        ASSERT_TRUE(overlays.getTargetCircle().isVisible()) << entry.name;
        ASSERT_NE(overlays.getTargetCircle().getMaterial(), nullptr) << entry.name;
        EXPECT_EQ(overlays.getTargetCircle().getMaterial()->getName(),
                  valid ? "Overlay/TargetCircleValid" : "Overlay/TargetCircleInvalid")
            << entry.name;
        EXPECT_EQ(overlays.getMovementLine().isVisible(), valid) << entry.name;
        click(*entry.target, entry.mods);
        std::vector<std::string> names;
        for (const auto& order : ordersOf(unit)) {
            names.push_back(order.first);
        }
        EXPECT_EQ(names, entry.orders) << entry.name;
        if (!entry.orders.empty() && !names.empty()) {
            EXPECT_EQ(ordersOf(unit).back().second, entry.target) << entry.name;
        }
        EXPECT_EQ(controller().getMode(), entry.after) << entry.name;
        controller().cancelTargetSelection();
    }
    unit.cancelAllOrders();
}

// The cancel key ends an aimed order, a previewed path or a target being chosen, and the release
// that follows gives none; the map's tooltip stays off the tile an order was just given on; a
// unit that has no attack of its own (a bastion only defends) draws no path to an enemy while
// aimed at one, its tooltip says why, and the release gives no order.
TEST_F(SelectionControllerTest, TheCancelKeyEndsAnAimAndAnEnemyTheUnitCannotAttackIsRefusedWhileAimedAt)
{
    Encounter& made = encounter();
    ASSERT_NE(made.attacker, nullptr);
    bw::Unit& attacker = *made.attacker;
    bw::Tile& target = made.enemy->getTile();
    brennix::gui::world::WorldHUD& hud = *screen().getWorldHUD();
    click(attacker.getTile());
    ASSERT_EQ(controller().getSelectedUnit(), &attacker);
    attacker.cancelAllOrders();

    ferun::core::Vector at = hover(target);
    mouse(ferun::input::Event::ButtonPressed, at, 1);
    ASSERT_EQ(controller().getMode(), Mode::PreviewingPath);
    ASSERT_FALSE(marks.line.empty());
    key("Escape");
    EXPECT_EQ(controller().getMode(), Mode::None);
    EXPECT_FALSE(hud.getBattlePanel()->isVisible());
    mouse(ferun::input::Event::ButtonReleased, at, 1);
    EXPECT_TRUE(ordersOf(attacker).empty()) << "the release after the cancel key gives no order";

    controller().selectAction(*attacker.getActions().getMove());
    ASSERT_EQ(controller().getMode(), Mode::SelectingTarget);
    heard.names.clear();
    key("Escape");
    EXPECT_EQ(controller().getMode(), Mode::None);
    EXPECT_EQ(heard.names, (std::vector<std::string>{"Canceled"}));

    // An order given: the tooltip stays away from its tile until the pointer moves on.
    rightClick(*made.free);
    ASSERT_EQ(ordersOf(attacker).size(), 1u);
    EXPECT_TRUE(controller().isHintHeld());
    EXPECT_NE(gui().getHintContainer()->getHintComponent(), &hud.getTileHint());
    hover(attacker.getTile());
    EXPECT_FALSE(controller().isHintHeld());
    attacker.cancelAllOrders();

    bw::Tile* beside = nullptr;
    for (bw::Tile* tile : target.getTilesInRange(1, 0)) {
        if (beside == nullptr && isFree(*tile) && player().isVisible(*tile)) {
            beside = tile;
        }
    }
    ASSERT_NE(beside, nullptr);
    bw::Unit& bastion = spawn("Alpha/Bastion", player(), *beside);
    ASSERT_EQ(bastion.getActions().getAttack(), nullptr);
    ASSERT_NE(target.getAttackableUnit(player(), false), nullptr);
    click(*beside);
    ASSERT_EQ(controller().getSelectedUnit(), &bastion);
    at = hover(target);
    mouse(ferun::input::Event::ButtonPressed, at, 1);
    ASSERT_EQ(controller().getMode(), Mode::PreviewingPath);
    EXPECT_EQ(controller().getOrderRefusal(), "Messages/CannotAttack");
    EXPECT_TRUE(marks.line.empty());
    EXPECT_FALSE(application().getScene()->getOverlay().getMovementLine().getAttackArrow().isVisible());
    EXPECT_FALSE(hud.getBattlePanel()->isVisible());
    const std::string reason = brennix::gui::getText(controller(), "Messages/CannotAttack");
    EXPECT_NE(hud.getTileHint().getCaption().toUTF8().find(reason), std::string::npos)
        << hud.getTileHint().getCaption().toUTF8();
    mouse(ferun::input::Event::ButtonReleased, at, 1);
    EXPECT_TRUE(ordersOf(bastion).empty());
    EXPECT_EQ(shownMessage(), reason);
    controller().deselect();
    world().getUnitManager().remove(bastion);
    gui().update(1.0 / 30.0);
}

// The line of the queued orders shows while the move waits; once the unit walks its last order
// there is nothing left to plan and the line goes, rather than trail behind the unit.
TEST_F(SelectionControllerTest, TheMovementLineGoesWhileTheUnitWalksItsLastOrder)
{
    // A unit of its own beside a free tile, so the shared units stay where they are.
    bw::Unit* walker = nullptr;
    bw::Tile* goal = nullptr;
    for (bw::Tile* from : player().getStartTile()->getTilesInRange(5, 1)) {
        if (!isFree(*from) || !player().isVisible(*from)) {
            continue;
        }
        bw::Unit& unit = spawn("Beta/Swarmling", player(), *from);
        for (bw::Tile* to : from->getNeighbors()) {
            if (to != nullptr && isFree(*to) && player().isVisible(*to) &&
                unit.getDefaultAction(*to) == unit.getActions().getMove()) {
                goal = to;
                break;
            }
        }
        if (goal != nullptr) {
            walker = &unit;
            break;
        }
        world().getUnitManager().remove(unit);
        gui().update(1.0 / 30.0);
    }
    ASSERT_NE(walker, nullptr);
    for (int step = 0; step < 3; ++step) {
        gui().update(1.0 / 30.0);
    }
    controller().selectUnit(*walker);
    ASSERT_EQ(controller().getSelectedUnit(), walker);
    rightClick(*goal);
    ASSERT_EQ(ordersOf(*walker), (std::vector<std::pair<std::string, bw::Tile*>>{{"Move", goal}}));
    // Selected again before the world steps: the queued move's line.
    controller().deselect();
    controller().selectUnit(*walker);
    ASSERT_FALSE(marks.line.empty());
    EXPECT_EQ(marks.line.back(), goal);

    const auto walking = [walker] {
        return !walker->getOrders().empty() && walker->getCurrentOrder().id == walker->getOrders().back().id;
    };
    ASSERT_TRUE(frameUntil(walking, 60));
    gui().update(1.0 / 30.0);
    ASSERT_TRUE(walking()) << "the walk outlasts a frame";
    EXPECT_TRUE(marks.line.empty());

    // The walk ends; the unit goes with the next world step.
    EXPECT_TRUE(frameUntil([walker] { return walker->getOrders().empty(); }, 60));
    controller().deselect();
    world().getUnitManager().remove(*walker);
    gui().update(1.0 / 30.0);
}

TEST_F(SelectionControllerTest, TheBattlePanelShowsTheWorldsOwnForecastAndTheWorldStaysAsItWas)
{
    bw::Unit* own = striker();
    ASSERT_NE(own, nullptr);
    bw::Unit& enemy = *encounter().enemy;
    // What a forecast may not change: both units' running values and orders, the player's stock
    // and units.
    const auto state = [&] {
        return std::vector<double>{own->getHitpoints(),
                                   own->getMovement(),
                                   own->getActionPoints(),
                                   static_cast<double>(own->getOrders().size()),
                                   enemy.getHitpoints(),
                                   enemy.getMovement(),
                                   enemy.getActionPoints(),
                                   static_cast<double>(enemy.getOrders().size()),
                                   player().getResources().getInfluence(),
                                   static_cast<double>(player().getUnits().size())};
    };
    const std::vector<double> was = state();
    // Nor anything else the world keeps: its save bytes stay the same.
    const auto saved = [] {
        ferun::core::Packet packet;
        world().getSerializer().serialize(packet, world());
        return std::vector<char>(packet.getData().begin(), packet.getData().end());
    };
    const std::vector<char> savedBefore = saved();
    controller().selectUnit(*own);
    hover(*encounter().free);
    ASSERT_FALSE(battlePanel().isVisible()) << "a selection alone forecasts nothing";
    // The map's tooltip stands beside the cursor until the forecast shows, which it would cover
    // with the unit the forecast is about.
    const ferun::gui::Component* tileHint = &screen().getWorldHUD()->getTileHint();
    EXPECT_EQ(controller().getHintComponent(), tileHint);
    hover(enemy.getTile());
    ASSERT_TRUE(battlePanel().isVisible());
    EXPECT_EQ(controller().getHintComponent(), nullptr);
    const Forecast expected = forecastOf(*own, own->getTile(), enemy, -1.0);
    ASSERT_GT(expected.before - expected.after, 0.0) << "the strike does harm";
    expectShows(expected, enemy.getName());
    EXPECT_TRUE(battlePanel().getHoldKeyToShowOpponentAttack()->isVisible());
    EXPECT_FALSE(battlePanel().getHoldKeyForMeleeAttackLabel()->isVisible());
    EXPECT_EQ(state(), was);

    // Alt turns the forecast round; its release turns it back.
    ferun::input::Event alt;
    alt.key = input().getKeyboard().getKey("LeftAlt");
    alt.type = ferun::input::Event::KeyPressed;
    dispatch(alt, ferun::input::Keyboard::alt);
    ASSERT_TRUE(battlePanel().isVisible());
    expectShows(forecastOf(enemy, enemy.getTile(), *own, -1.0), own->getName());
    // The window reports the modifier as held with its own release.
    alt.type = ferun::input::Event::KeyReleased;
    dispatch(alt, ferun::input::Keyboard::alt);
    ASSERT_TRUE(battlePanel().isVisible());
    expectShows(expected, enemy.getName());

    // Shift keeps the forecast while the cursor leaves; its release reads the hovered tile again.
    hover(*encounter().free, ferun::input::Keyboard::shift);
    EXPECT_TRUE(battlePanel().isVisible());
    expectShows(expected, enemy.getName());
    ferun::input::Event shift;
    shift.key = input().getKeyboard().getKey("LeftShift");
    shift.type = ferun::input::Event::KeyReleased;
    dispatch(shift, ferun::input::Keyboard::shift);
    EXPECT_FALSE(battlePanel().isVisible());
    EXPECT_EQ(controller().getHintComponent(), tileHint) << "the tooltip is back";

    EXPECT_EQ(state(), was);
    EXPECT_TRUE(saved() == savedBefore) << "the forecasts changed the world's save bytes";
    controller().deselect();
}

namespace {

// An action made by the world's factory for the actor, outside its list.
std::unique_ptr<bw::action::Action> makeAction(bw::Actor& actor, const std::string& xml)
{
    const auto tree = brennix::test::parseXML(xml);
    std::unique_ptr<bw::action::Action> made = actor.getWorld().getActionFactory().create(*tree.begin());
    made->setActor(&actor);
    return made;
}

} // namespace

// An aimed ability's forecast counts the weapons its effects would fire; an ability the unit
// holds through no list of its own is cloned into the forecast's copy; a player's ability is
// forecast from a copy of the player. The world stays as it was.
TEST_F(SelectionControllerTest, TheForecastCountsTheWeaponsAnAbilitysEffectsFireWhoeverActs)
{
    bw::Unit* own = striker();
    ASSERT_NE(own, nullptr);
    bw::Unit& enemy = *encounter().enemy;
    brennix::gui::world::BattlePanel& panel = battlePanel();
    const std::size_t actions = world().getActionManager().getAll().size();
    const std::size_t units = world().getUnitManager().getAll().size();
    const std::string grenade = "<area affects=\"Unit\" radius=\"0\"><modifiers><modifier><effects>"
                                "<weaponDamage weapon=\"FragGrenade\"/></effects></modifier></modifiers></area>";
    const std::unique_ptr<bw::action::Action> shockwave =
        makeAction(*own, "<shockwave><beginTargets><target rangeMax=\"2\"><areas>" + grenade +
                             "</areas></target></beginTargets></shockwave>");
    ASSERT_EQ(own->getActions().find(shockwave->getData().getName()), nullptr);
    panel.refresh(own, &own->getTile(), &enemy, &enemy.getTile(), shockwave.get(), -1.0);
    ASSERT_TRUE(panel.isVisible());
    std::string weapons = captionOf(*panel.getAttackerWeaponsLabel());
    EXPECT_NE(weapons.find("Frag Grenade"), std::string::npos) << weapons;
    EXPECT_EQ(weapons.find("Claws"), std::string::npos) << "the unit's own weapons are not the ability's: " << weapons;
    EXPECT_TRUE(panel.getHoldKeyToShowOpponentAttack()->isVisible());
    EXPECT_EQ(own->getActions().find(shockwave->getData().getName()), nullptr) << "the clone went with the forecast";

    // The player's bombardment, from a copy of the player: no unit acts.
    bw::Player& owner = player();
    bw::action::Action& bombardment = *world().getActionManager().add(makeAction(
        owner, "<orbitalBombardment><beginTargets><target><areas><area affects=\"Unit\" radius=\"0\"><modifiers>"
               "<modifier><effects><weaponDamage weapon=\"Rockets\"/></effects></modifier></modifiers></area></areas>"
               "</target></beginTargets></orbitalBombardment>"));
    owner.getActions().insert(bombardment);
    panel.refresh(nullptr, nullptr, &enemy, &enemy.getTile(), &bombardment, -1.0);
    ASSERT_TRUE(panel.isVisible());
    weapons = captionOf(*panel.getAttackerWeaponsLabel());
    EXPECT_NE(weapons.find("Rockets"), std::string::npos) << weapons;
    EXPECT_FALSE(panel.getHoldKeyToShowOpponentAttack()->isVisible());
    for (bw::action::Action* kept : owner.getActions().release()) {
        if (kept != &bombardment) {
            owner.getActions().insert(*kept);
        }
    }
    world().getActionManager().remove(bombardment);
    // A player without the ability has nothing to forecast.
    panel.refresh(nullptr, nullptr, &enemy, &enemy.getTile(), &bombardment, -1.0);
    EXPECT_FALSE(panel.isVisible());
    gui().update(1.0 / 30.0);

    EXPECT_EQ(world().getActionManager().getAll().size(), actions);
    EXPECT_EQ(world().getUnitManager().getAll().size(), units);
    panel.reset();
}

// Holding Alt over an enemy headquarters, which has no attack of its own but strikes back with
// its weapons, shows what it would do to the selected unit.
TEST_F(SelectionControllerTest, HoldingAltOverAHeadquartersShowsWhatItStrikesBackWith)
{
    bw::Unit* headquarters = nullptr;
    for (bw::Unit* unit : world().getUnitManager().getAll()) {
        if (unit != nullptr && unit->isHeadquarters() && unit->findPlayer() != nullptr &&
            player().getRelations().isEnemy(unit->findPlayer()) && !unit->findPlayer()->isNeutral() &&
            !unit->getEnabledWeapons().empty() && unit->getActions().getAttack() == nullptr) {
            headquarters = unit;
        }
    }
    ASSERT_NE(headquarters, nullptr);
    bw::Unit* own = nullptr;
    for (bw::Tile* tile : headquarters->getTile().getNeighborsInRangeCached(1)) {
        if (own == nullptr && isFree(*tile)) {
            own = &spawn("Beta/Swarmling", player(), *tile);
        }
    }
    ASSERT_NE(own, nullptr);
    for (bw::Tile* tile : own->getTile().getTilesInRange(1, 0)) {
        player().setVisible(*tile);
    }
    controller().selectUnit(*own);
    hover(headquarters->getTile());
    ASSERT_TRUE(battlePanel().isVisible()) << "the unit's own strike";
    ferun::input::Event alt;
    alt.key = input().getKeyboard().getKey("LeftAlt");
    alt.type = ferun::input::Event::KeyPressed;
    dispatch(alt, ferun::input::Keyboard::alt);
    ASSERT_TRUE(battlePanel().isVisible()) << "the headquarters' answer";
    EXPECT_EQ(captionOf(*battlePanel().getDefenderNameLabel()), own->getName());
    EXPECT_FALSE(captionOf(*battlePanel().getAttackerWeaponsLabel()).empty());
    alt.type = ferun::input::Event::KeyReleased;
    dispatch(alt, ferun::input::Keyboard::alt);
    EXPECT_EQ(captionOf(*battlePanel().getDefenderNameLabel()), headquarters->getName());
    controller().deselect();
    world().getUnitManager().remove(*own);
    gui().update(1.0 / 30.0);
}

TEST_F(SelectionControllerTest, TheBattlePanelHidesWhenTheHoverLeavesOrTheTargetCannotBeAttacked)
{
    bw::Unit* own = striker();
    ASSERT_NE(own, nullptr);
    Encounter& made = encounter();
    bw::Tile& target = made.enemy->getTile();
    struct Case {
        const char* name;
        std::function<void()> then;
    } cases[] = {
        {"the cursor moves to empty ground", [&] { hover(*made.free); }},
        {"the cursor moves to an own unit", [&] { hover(made.attacker->getTile()); }},
        {"the selection goes", [] { controller().deselect(); }},
        {"the selected unit cannot reach the enemy",
         [&] {
             controller().selectUnit(*made.attacker);
             hover(*made.free);
             hover(target);
         }},
    };
    for (const Case& entry : cases) {
        controller().selectUnit(*own);
        hover(*made.free);
        hover(target);
        ASSERT_TRUE(battlePanel().isVisible()) << entry.name;
        entry.then();
        EXPECT_FALSE(battlePanel().isVisible()) << entry.name;
    }
    controller().deselect();
}

TEST_F(SelectionControllerTest, AnAimedMoveForecastsTheAttackFromWhereThePathEnds)
{
    Encounter& made = encounter();
    ASSERT_NE(made.attacker, nullptr);
    bw::Unit& attacker = *made.attacker;
    bw::Tile& target = made.enemy->getTile();
    controller().selectUnit(attacker);
    hover(*made.free);
    const ferun::core::Vector at = hover(target);
    EXPECT_FALSE(battlePanel().isVisible()) << "out of reach from where it stands";
    mouse(ferun::input::Event::ButtonPressed, at, 1);
    ASSERT_EQ(controller().getMode(), Mode::PreviewingPath);
    ASSERT_TRUE(battlePanel().isVisible());
    EXPECT_TRUE(battlePanel().getHoldKeyForMeleeAttackLabel()->isVisible());
    const bw::Path& path = controller().getPathToHoveredTile();
    ASSERT_GE(path.nodes.size(), 2u);
    bw::Tile& from = *path.nodes.back()->tile;
    ASSERT_EQ(from.getDistance(target), 1u);
    const double movement = path.nodes.back()->movementLeft;
    expectShows(forecastOf(attacker, from, *made.enemy, movement), made.enemy->getName());
    EXPECT_EQ(&attacker.getTile(), path.nodes.front()->tile) << "the unit has not moved";
    mouse(ferun::input::Event::ButtonReleased, at, 1);
    attacker.cancelAllOrders();
    controller().deselect();
}

TEST_F(SelectionControllerTest, ASelectedUnitShowsItsNameAndOneButtonPerShownActionInSlotOrder)
{
    bw::Unit& unit = panelUnit();
    controller().selectUnit(unit);
    brennix::gui::world::SelectionPanel& panel = selectionPanel();
    ASSERT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.getRenameTextBox()->getText(), unit.getName());
    EXPECT_TRUE(panel.getRenameTextBox()->isInteractive());
    EXPECT_EQ(captionOf(*panel.getWeaponsLabel()), unit.getWeaponsText());

    // The unit's actions in their own order, each one the player is offered: its type shows it,
    // it is unlocked, and its conditions hold where they decide its showing.
    std::vector<const bw::action::Action*> offered;
    for (const bw::action::Action* action : unit.getActions().getActions()) {
        const bw::action::Action::Data& data = action->getData();
        if (data.visible && !action->isHidden() && action->isUnlocked() &&
            (!data.useConditionsForVisiblity || action->areConditionsMet())) {
            offered.push_back(action);
        }
    }
    // The unit's type shows two of its actions; the actions that only wait are never offered,
    // and the map's own orders (move, attack) have no button.
    ASSERT_NE(panel.findActionButton("Disband"), nullptr);
    ASSERT_NE(panel.findActionButton("Overwatch"), nullptr);
    for (const char* name : {"Skip", "HoldPosition", "Heal", "Move", "Attack"}) {
        EXPECT_EQ(panel.findActionButton(name), nullptr) << name;
    }
    const auto& buttons = panel.getActionButtons();
    ASSERT_EQ(buttons.size(), std::max<std::size_t>(offered.size(), 15));
    for (std::size_t slot = 0; slot < buttons.size(); ++slot) {
        const brennix::gui::world::ActionButton& button = *buttons[slot];
        SCOPED_TRACE(slot);
        EXPECT_EQ(button.getParent(), panel.getActionsContainer()->getScrollableContent());
        if (slot >= offered.size()) {
            EXPECT_EQ(button.getAction(), nullptr);
            EXPECT_EQ(button.getControl(), nullptr);
            EXPECT_FALSE(button.isEnabled());
            EXPECT_DOUBLE_EQ(button.getOwnOpacity(), 0.5);
            continue;
        }
        EXPECT_EQ(button.getAction(), offered[slot]);
        ASSERT_NE(button.getControl(), nullptr);
        EXPECT_EQ(button.getControl()->getName(), "Controls/UnitAction" + std::to_string(slot));
        // The tooltip names the action and the slot's key.
        const std::string hint = hintOf(button);
        EXPECT_NE(hint.find(offered[slot]->getName() + " [" + button.getControl()->getBindingName(0) + "]"),
                  std::string::npos)
            << hint;
    }
    controller().deselect();
}

TEST_F(SelectionControllerTest, TheSlotKeyOfAUsableButtonHandsItsActionToTheController)
{
    bw::Unit& unit = panelUnit();
    controller().selectUnit(unit);
    brennix::gui::world::ActionButton* disband = selectionPanel().findActionButton("Disband");
    ASSERT_NE(disband, nullptr);
    ASSERT_TRUE(disband->isEnabled());
    bw::action::Action* action = disband->getAction();
    // The panel's show effect runs out, and the main loop's layout step gives the grid's
    // clipped area its place.
    showPanelFully();
    // The frames may have drawn the grid anew.
    disband = selectionPanel().findActionButton("Disband");
    ASSERT_NE(disband, nullptr);
    // The controller asks first, and the answer gives the order.
    key(slotKey(slotOf(*disband)).c_str());
    EXPECT_EQ(controller().getMode(), Mode::Confirming);
    EXPECT_EQ(controller().getSelectedAction(), action);
    brennix::gui::StatusPanel& question = *gui().getStatusPanel();
    ASSERT_TRUE(question.isVisible());
    question.onMessage(ferun::gui::ComponentClickedMessage(*question.getOKButton()));
    EXPECT_EQ(ordersOf(unit), (std::vector<std::pair<std::string, bw::Tile*>>{{"Disband", nullptr}}));
    unit.cancelAllOrders();
    controller().deselect();
}

TEST_F(SelectionControllerTest, AButtonOfAnUnusableActionIsGreyedWithItsReasonAndGivesNoOrder)
{
    bw::Unit& unit = panelUnit();
    controller().selectUnit(unit);
    brennix::gui::world::ActionButton* disband = selectionPanel().findActionButton("Disband");
    ASSERT_NE(disband, nullptr);
    ASSERT_TRUE(disband->isEnabled());
    bw::action::Action& action = *disband->getAction();
    const std::int32_t charges = action.getCharges();

    // Unusable between the button's last refresh and its press: no order, and the reason shows.
    action.setCharges(-1);
    action.setCooldownRemaining(2.0);
    const std::string reason = action.getUnusableReason();
    ASSERT_EQ(reason, brennix::gui::getText(*disband, "GUI/OnCooldown"));
    disband->onMessage(ferun::gui::ComponentClickedMessage(*disband));
    EXPECT_EQ(controller().getMode(), Mode::None);
    EXPECT_EQ(controller().getSelectedAction(), nullptr);
    EXPECT_TRUE(unit.getOrders().empty());
    EXPECT_EQ(shownMessage(), reason);

    // Drawn again, the button is greyed with the reason in its tooltip, and its key does nothing.
    controller().deselect();
    controller().selectUnit(unit);
    disband = selectionPanel().findActionButton("Disband");
    ASSERT_NE(disband, nullptr);
    EXPECT_FALSE(disband->isEnabled());
    EXPECT_NE(hintOf(*disband).find(reason), std::string::npos) << hintOf(*disband);
    showPanelFully();
    disband = selectionPanel().findActionButton("Disband");
    ASSERT_NE(disband, nullptr);
    EXPECT_FALSE(disband->isEnabled());
    heard.names.clear();
    key(slotKey(slotOf(*disband)).c_str());
    EXPECT_EQ(controller().getMode(), Mode::None);
    EXPECT_TRUE(heard.names.empty());
    EXPECT_TRUE(unit.getOrders().empty());

    // The number of turns left shows only while no charge is left or charges are unlimited.
    struct Case {
        std::int32_t charges;
        double cooldown;
        const char* shown;
    } cases[] = {{2, 1.0, nullptr}, {0, 2.0, "2"}, {-1, 1.5, "1.5"}, {-1, 0.0, nullptr}};
    for (const Case& entry : cases) {
        SCOPED_TRACE(std::to_string(entry.charges) + " charges, cooldown " + std::to_string(entry.cooldown));
        action.setCharges(entry.charges);
        action.setCooldownRemaining(entry.cooldown);
        disband->refresh();
        ASSERT_NE(disband->getLabel(), nullptr);
        EXPECT_EQ(disband->getLabel()->isVisible(), entry.shown != nullptr);
        if (entry.shown != nullptr) {
            EXPECT_EQ(captionOf(*disband->getLabel()), entry.shown);
        }
    }
    action.setCharges(charges);
    action.setCooldownRemaining(0.0);
    controller().deselect();
}

TEST_F(SelectionControllerTest, TheTurnsOfARunningCooldownShowOverTheActionsIcon)
{
    bw::Unit& unit = panelUnit();
    controller().selectUnit(unit);
    brennix::gui::world::ActionButton* disband = selectionPanel().findActionButton("Disband");
    ASSERT_NE(disband, nullptr);
    bw::action::Action& action = *disband->getAction();
    const std::int32_t charges = action.getCharges();
    action.setCharges(0);
    action.setCooldownRemaining(3.0);
    controller().deselect();
    controller().selectUnit(unit);
    showPanelFully();
    disband = selectionPanel().findActionButton("Disband");
    ASSERT_NE(disband, nullptr);

    // The image button draws its icon after its content: the turns lie on the button itself,
    // after the icon, and span the button, so that their centring puts them over the icon.
    const ferun::gui::Label& turns = *disband->getLabel();
    EXPECT_TRUE(turns.isVisible());
    EXPECT_EQ(captionOf(turns), "3");
    const std::vector<ferun::gui::Component*>& layers = disband->getChildren();
    const auto layer = [&layers](const ferun::gui::Component* part) {
        return std::find(layers.begin(), layers.end(), part) - layers.begin();
    };
    ASSERT_EQ(turns.getParent(), disband) << "the turns lie on the button, not in its content";
    ASSERT_NE(disband->getImage(), nullptr);
    EXPECT_GT(layer(&turns), layer(disband->getImage())) << "the turns are drawn over the icon";
    EXPECT_EQ(turns.getBox(), disband->getBox());
    EXPECT_EQ(turns.alignment, ferun::core::Alignment::MiddleCenter);
    const ferun::core::Vector size = turns.getSize();
    EXPECT_NE(turns.getLineItemAt(ferun::core::Vector(size.x / 2, size.y / 2, 0, 1)), nullptr);
    EXPECT_EQ(turns.getLineItemAt(ferun::core::Vector(1, 1, 0, 1)), nullptr);

    // A blueprint edited while the game runs is built again with a new label, which goes over
    // the icon too.
    ASSERT_NE(disband->getBlueprint(), nullptr);
    disband->getBlueprint()->build(*disband);
    disband->refresh();
    ASSERT_NE(disband->getLabel(), nullptr);
    EXPECT_EQ(disband->getLabel()->getParent(), disband);
    EXPECT_GT(layer(disband->getLabel()), layer(disband->getImage()));
    EXPECT_TRUE(disband->getLabel()->isVisible());
    EXPECT_EQ(captionOf(*disband->getLabel()), "3");

    // Once the cooldown has run out the turns are gone again.
    action.setCharges(charges);
    action.setCooldownRemaining(0.0);
    disband->refresh();
    EXPECT_FALSE(disband->getLabel()->isVisible());
    controller().deselect();
}

TEST_F(SelectionControllerTest, TheSelectionPanelShowsOnlyWhileAUnitIsSelected)
{
    bw::Unit& unit = panelUnit();
    const std::vector<bw::City*> cities = player().getCities();
    ASSERT_FALSE(cities.empty());
    brennix::gui::world::SelectionPanel& panel = selectionPanel();
    controller().selectUnit(unit);
    EXPECT_TRUE(panel.isVisible());
    controller().selectCity(*cities.front());
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(panel.findActionButton("Disband"), nullptr);
    controller().selectUnit(unit);
    EXPECT_TRUE(panel.isVisible());
    controller().deselect();
    EXPECT_FALSE(panel.isVisible());
}

TEST_F(SelectionControllerTest, ARenameKeepsMarkupEscapedRefusesControlCharactersAndOnAJoinedMachineOnlyAsks)
{
    bw::Unit& unit = panelUnit();
    controller().selectUnit(unit);
    brennix::gui::world::SelectionPanel& panel = selectionPanel();
    ferun::gui::TextBox& box = *panel.getRenameTextBox();
    const auto type = [&](const std::string& name) {
        box.startEdit();
        box.setText(name);
        box.endEdit();
    };
    const std::string original = unit.getName();
    const std::string markup = "Vanguard <b>one</b>";
    struct Case {
        const char* name;
        std::string typed;
        std::string kept;
    } cases[] = {
        {"mark-up characters", markup, markup},
        {"a control character", "Line\nbreak", markup},
        {"a name longer than a player's", std::string(ferun::core::limits::maxUserNameLength + 1, 'x'), markup},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        type(entry.typed);
        EXPECT_EQ(unit.getOwnName(), entry.kept);
        EXPECT_EQ(box.getText(), entry.kept);
    }
    // In the tooltip's mark-up the name stands escaped, so it opens no tag.
    ASSERT_TRUE(frameUntil(
        [&] { return hintOf(*panel.getPortrait()->getImage()).find(brennix::gui::menu::escapeMarkup(markup)) != std::string::npos; },
        10));
    EXPECT_EQ(hintOf(*panel.getPortrait()->getImage()).find(markup), std::string::npos);

    // A joined machine asks the host once and waits for its word.
    world().setAuthoritative(false);
    Renames renames;
    auto& listeners = application().getNetwork()->getClientListeners();
    listeners.add(renames);
    type("Scout");
    listeners.remove(renames);
    world().setAuthoritative(true);
    using Asked = std::vector<std::pair<const bw::Unit*, std::string>>;
    EXPECT_EQ(renames.asked, (Asked{{&unit, "Scout"}}));
    EXPECT_EQ(unit.getOwnName(), markup);

    unit.setName(original);
    controller().deselect();
}

TEST_F(SelectionControllerTest, ThePortraitShowsTheNextOrderAndItsButtonCancelsTheOrders)
{
    bw::Unit& unit = panelUnit();
    controller().selectUnit(unit);
    brennix::gui::world::SelectionPortrait& portrait = *selectionPanel().getPortrait();
    EXPECT_FALSE(portrait.getOrderButton()->isVisible()) << "no order yet";
    EXPECT_NE(hintOf(*portrait.getImage()).find(unit.getName()), std::string::npos);
    bw::action::Action* disband = unit.getActions().find("Disband");
    ASSERT_NE(disband, nullptr);
    unit.enqueueOrder(bw::Order(*disband, nullptr));
    portrait.setActor(unit);
    ASSERT_TRUE(portrait.getOrderButton()->isVisible());
    EXPECT_EQ(portrait.getCurrentOrder(), unit.getNextOrder());
    EXPECT_NE(hintOf(*portrait.getOrderButton()).find(disband->getName()), std::string::npos);
    portrait.onMessage(ferun::gui::ComponentClickedMessage(*portrait.getOrderButton()));
    EXPECT_TRUE(unit.getOrders().empty());

    // A new GUI scale while the portrait is shown: the view's buffers take the image's size in
    // the screen's pixels at once, and again when the scale goes back.
    const ferun::video::Texture* view = application().getVideo()->getTextureManager().find("Portrait");
    ASSERT_NE(view, nullptr);
    const double scale = gui().getScale();
    for (const double next : {scale * 2.0, scale}) {
        SCOPED_TRACE(next);
        gui().setScale(next);
        // The main loop's layout step.
        gui().rearrange();
        const ferun::core::Vector& size = portrait.getImage()->getSize();
        EXPECT_FLOAT_EQ(view->getSize().x, std::max(1.0f, size.x * static_cast<float>(next)));
        EXPECT_FLOAT_EQ(view->getSize().y, std::max(1.0f, size.y * static_cast<float>(next)));
    }
    controller().deselect();
}

TEST_F(SelectionControllerTest, APassiveAbilitysButtonSwitchesItAndOnAJoinedMachineOnlyAsks)
{
    bw::Unit& unit = panelUnit();
    controller().selectUnit(unit);
    brennix::gui::world::ActionButton* overwatch = selectionPanel().findActionButton("Overwatch");
    ASSERT_NE(overwatch, nullptr);
    ASSERT_TRUE(overwatch->isEnabled()) << "the unit may switch it off";
    bw::action::Action& action = *overwatch->getAction();
    const bool before = action.isEnabled();
    overwatch->onMessage(ferun::gui::ComponentClickedMessage(*overwatch));
    EXPECT_NE(action.isEnabled(), before);

    world().setAuthoritative(false);
    Renames requests;
    auto& listeners = application().getNetwork()->getClientListeners();
    listeners.add(requests);
    overwatch->onMessage(ferun::gui::ComponentClickedMessage(*overwatch));
    listeners.remove(requests);
    world().setAuthoritative(true);
    EXPECT_EQ(requests.toggled, std::vector<const bw::action::Action*>{&action});
    EXPECT_NE(action.isEnabled(), before) << "the replica waits for the host's word";

    action.setEnabled(before);
    controller().deselect();
}

TEST_F(SelectionControllerTest, ThePlayerActionsPanelShowsOneButtonPerShownActionKeyedByItsPlaceInTheList)
{
    brennix::gui::world::PlayerActionsPanel& panel = playerActionsPanel();
    panel.refresh(player());
    ASSERT_TRUE(panel.isVisible());
    ASSERT_NE(panel.getTitleLabel(), nullptr);
    EXPECT_EQ(captionOf(*panel.getTitleLabel()), player().getFaction().getActionsTitle());
    EXPECT_FALSE(captionOf(*panel.getTitleLabel()).empty());

    // One button per shown action in the list's order; the key is that of the action's place in
    // the whole list, hidden actions counted, and there are keys for the first ten places only.
    const auto expectRow = [&] {
        const auto shown = shownPlayerActions();
        const auto& buttons = panel.getActionButtons();
        ASSERT_EQ(buttons.size(), shown.size());
        for (std::size_t slot = 0; slot < buttons.size(); ++slot) {
            SCOPED_TRACE(slot);
            EXPECT_EQ(buttons[slot]->getAction(), shown[slot].first);
            EXPECT_EQ(buttons[slot]->getParent(), panel.getContentContainer());
            const ferun::input::Control* control = buttons[slot]->getControl();
            if (shown[slot].second < 10) {
                ASSERT_NE(control, nullptr);
                EXPECT_EQ(control->getName(), "Controls/PlayerAction" + std::to_string(shown[slot].second));
            } else {
                EXPECT_EQ(control, nullptr);
            }
        }
    };
    // The faction's decrees show; idling and the map tools never do.
    const auto shown = shownPlayerActions();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_NE(panel.findActionButton("AlphaRally"), nullptr);
    for (const char* name : {"Idle", "MarkTile", "RaiseGround"}) {
        EXPECT_EQ(panel.findActionButton(name), nullptr) << name;
    }
    expectRow();

    // A short list whose first entry is hidden: its two shown actions take the second and third
    // keys. The player's own list comes back at once.
    bw::action::Actions& actions = player().getActions();
    ASSERT_NE(actions.getIdle(), nullptr);
    bw::action::Action& hidden = *actions.getIdle();
    const std::vector<bw::action::Action*> whole = actions.release();
    for (bw::action::Action* action : {&hidden, shown[0].first, shown[1].first}) {
        actions.insert(*action);
    }
    panel.refresh(player());
    actions.release();
    for (bw::action::Action* action : whole) {
        actions.insert(*action);
    }
    ASSERT_EQ(panel.getActionButtons().size(), 2u);
    for (std::size_t slot = 0; slot < 2; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(panel.getActionButtons()[slot]->getAction(), shown[slot].first);
        ASSERT_NE(panel.getActionButtons()[slot]->getControl(), nullptr);
        EXPECT_EQ(panel.getActionButtons()[slot]->getControl()->getName(), "Controls/PlayerAction" + std::to_string(slot + 1));
    }

    // Nothing shown: no button and no panel.
    for (const auto& entry : shown) {
        entry.first->setVisible(false);
    }
    panel.refresh(player());
    EXPECT_TRUE(panel.getActionButtons().empty());
    EXPECT_FALSE(panel.isVisible());
    for (const auto& entry : shown) {
        entry.first->setVisible(true);
    }
    // An update of one of the player's actions brings them back.
    world().getActionManager().getListeners().send(bw::action::ActionUpdatedMessage(*shown[0].first, world()));
    EXPECT_TRUE(panel.isVisible());
    expectRow();
}

TEST_F(SelectionControllerTest, ThePlayerActionsPanelHidesWhileACityIsSelectedAndComesBackAfter)
{
    brennix::gui::world::PlayerActionsPanel& panel = playerActionsPanel();
    const std::vector<bw::City*> cities = player().getCities();
    ASSERT_FALSE(cities.empty());
    panel.refresh(player());
    ASSERT_TRUE(panel.isVisible());

    controller().selectCity(*cities.front());
    EXPECT_FALSE(panel.isVisible());
    // Updates of the player and its actions leave the hidden row as it is.
    const brennix::gui::world::ActionButton* before = panel.getActionButtons().front().get();
    world().getPlayerManager().getListeners().send(bw::PlayerUpdatedMessage(player(), world()));
    world().getActionManager().getListeners().send(
        bw::action::ActionUpdatedMessage(*panel.getActionButtons().front()->getAction(), world()));
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(panel.getActionButtons().front().get(), before);

    // A unit selected afterwards draws the row again and shows it, as does a cleared selection.
    controller().selectUnit(panelUnit());
    EXPECT_TRUE(panel.isVisible());
    EXPECT_NE(panel.getActionButtons().front().get(), before);
    EXPECT_EQ(panel.getActionButtons().size(), shownPlayerActions().size());
    controller().selectCity(*cities.front());
    EXPECT_FALSE(panel.isVisible());
    controller().deselect();
    EXPECT_TRUE(panel.isVisible());
}

TEST_F(SelectionControllerTest, AClickOnAUsablePlayerActionQueuesItForThePlayer)
{
    brennix::gui::world::PlayerActionsPanel& panel = playerActionsPanel();
    panel.refresh(player());
    // The panel's show effect runs out and the layout step places the row.
    showPanelFully();
    brennix::gui::world::ActionButton* rally = panel.findActionButton("AlphaRally");
    ASSERT_NE(rally, nullptr);
    ASSERT_TRUE(rally->isEnabled()) << hintOf(*rally);
    bw::action::Action& action = *rally->getAction();
    bw::resource::PlayerResources& resources = player().getResources();
    const double influence = resources.getInfluence();

    const ferun::core::Vector at = rally->getPosition() + rally->getSize() * 0.5f;
    mouse(ferun::input::Event::CursorMoved, at);
    mouse(ferun::input::Event::ButtonPressed, at, 0);
    mouse(ferun::input::Event::ButtonReleased, at, 0);
    EXPECT_EQ(controller().getSelectedActor(), &player());
    ASSERT_EQ(player().getOrders().size(), 1u);
    EXPECT_EQ(&player().getOrders().front().getAction(), &action);
    EXPECT_LT(resources.getInfluence(), influence) << "the order is paid for";

    player().cancelAllOrders();
    resources.setInfluence(influence, true);
    controller().deselect();
}

TEST_F(SelectionControllerTest, APlayerActionButtonOfAnActionThatBecameUnusableSaysWhyAndChangesNothing)
{
    brennix::gui::world::PlayerActionsPanel& panel = playerActionsPanel();
    panel.refresh(player());
    brennix::gui::world::ActionButton* rally = panel.findActionButton("AlphaRally");
    ASSERT_NE(rally, nullptr);
    ASSERT_TRUE(rally->isEnabled());
    bw::action::Action& action = *rally->getAction();
    const std::int32_t charges = action.getCharges();
    const double influence = player().getResources().getInfluence();

    action.setCharges(-1);
    action.setCooldownRemaining(2.0);
    const std::string reason = action.getUnusableReason();
    ASSERT_EQ(reason, brennix::gui::getText(*rally, "GUI/OnCooldown"));
    rally->onMessage(ferun::gui::ComponentClickedMessage(*rally));
    EXPECT_EQ(shownMessage(), reason);
    EXPECT_TRUE(player().getOrders().empty());
    EXPECT_EQ(player().getResources().getInfluence(), influence);
    EXPECT_EQ(controller().getSelectedActor(), nullptr);
    EXPECT_TRUE(heard.names.empty());
    // Drawn again, the button is greyed with the reason in its tooltip.
    panel.refresh(player());
    rally = panel.findActionButton("AlphaRally");
    ASSERT_NE(rally, nullptr);
    EXPECT_FALSE(rally->isEnabled());
    EXPECT_NE(hintOf(*rally).find(reason), std::string::npos) << hintOf(*rally);

    action.setCharges(charges);
    action.setCooldownRemaining(0.0);
    panel.refresh(player());
}

} // namespace

TEST_F(SelectionControllerTest, OrdersOfAnEarlierTurnComeFirstAndAJoinedMachineOnlyAsksTheHostToRunThemAndEndItsTurn)
{
    using brennix::gui::world::EndTurnButton;
    EndTurnButton& button = *screen().getWorldHUD()->getEndTurnButton();
    bw::Unit& unit = panelUnit();
    ASSERT_FALSE(player().isTurnEnded());
    // An order the unit was given a turn ago and still holds.
    bw::action::Action* skip = unit.getActions().find("Skip");
    ASSERT_NE(skip, nullptr);
    bw::Order order(*skip, nullptr);
    order.turn = static_cast<std::int32_t>(world().getWorldParameters().getTurn()) - 1;
    unit.enqueueOrder(order);
    ASSERT_EQ(world().getUnitManager().countUnitsWithPendingOrders(player()), 1u);
    button.refresh();
    EXPECT_EQ(button.getState(), EndTurnButton::State::ExecuteQueuedOrders);
    EXPECT_EQ(captionOf(*button.getLabel()), "Execute orders (1)");

    // A joined machine's button asks and waits: the host runs the orders and flips the ready flag.
    world().setAuthoritative(false);
    TurnRequests requests;
    auto& listeners = application().getNetwork()->getClientListeners();
    listeners.add(requests);
    button.onMessage(ferun::gui::ComponentClickedMessage(button));
    button.endTurn();
    listeners.remove(requests);
    world().setAuthoritative(true);
    EXPECT_EQ(requests.names, (std::vector<std::string>{"Execute", "Ready"}));
    EXPECT_FALSE(player().isTurnEnded());
    EXPECT_EQ(world().getUnitManager().countUnitsWithPendingOrders(player()), 1u);
    EXPECT_EQ(button.getState(), EndTurnButton::State::ExecuteQueuedOrders) << "no waiting before the host's word";

    // The host runs them at once, and the button goes on to what is left.
    button.onMessage(ferun::gui::ComponentClickedMessage(button));
    EXPECT_EQ(world().getUnitManager().countUnitsWithPendingOrders(player()), 0u);
    EXPECT_NE(button.getState(), EndTurnButton::State::ExecuteQueuedOrders);
    EXPECT_FALSE(player().isTurnEnded());
    unit.cancelAllOrders();
}

TEST_F(SelectionControllerTest, AnnouncementsSavesAndAFailedScreenshotFlashOverTheMapAndASavedScreenshotIsOnlyLogged)
{
    ferun::gui::Label& label = *screen().getMessageLabel();
    ferun::video::Display& display = application().getVideo()->getDisplay();
    const auto flashed = [&](const std::function<void()>& send) {
        label.setCaption(ferun::core::UTF32String(std::string()));
        send();
        return shownMessage();
    };
    ferun::test::LogCapture log;
    const struct Case {
        const char* name;
        std::function<void()> send;
        std::string shown;
    } cases[] = {
        // The host's line, as a joined machine's client republishes it; a name stays literal.
        {"an announcement",
         [] {
             application().getNetwork()->getClientListeners().send(brennix::network::AnnounceMessage(
                 static_cast<brennix::network::Server*>(nullptr), -1, "Messages/PlayerLeft", {"Ann <b>"}));
         },
         "Ann \\<b> left the game."},
        {"a quick save", [] { world().getListeners().send(bw::GameSavedMessage(world(), "Saves/Quick Save.sav")); },
         "Game saved."},
        {"an automatic save",
         [] { world().getListeners().send(bw::GameSavedMessage(world(), "Saves/Turn 3 Auto Save 2.sav")); }, ""},
        {"a screenshot that failed",
         [&] { display.getListeners().send(ferun::video::DisplayScreenShotErrorMessage(display, "disk full")); },
         "The screenshot could not be saved."},
        {"a saved screenshot",
         [&] { display.getListeners().send(ferun::video::DisplayScreenShotCapturedMessage(display, "Shots/1.png")); },
         ""},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(flashed(entry.send), entry.shown);
    }
    EXPECT_TRUE(log.contains("Screenshot saved to Shots/1.png."));
}

TEST_F(SelectionControllerTest, TheTopBarShowsWholeStocksRedBelowZeroAndTheTurnTimersTimeLeft)
{
    brennix::gui::world::TopBar& bar = *screen().getWorldHUD()->getTopBar();
    const auto shown = [](const ferun::gui::Label* label) { return label->getCaption().toUTF8(); };

    // A stock shows its whole part; a debt is red.
    using Resources = bw::resource::PlayerResources;
    const struct Stock {
        const char* name;
        bool (bw::Faction::*uses)() const;
        double (Resources::*get)() const;
        void (Resources::*set)(double, bool);
    } stocks[] = {
        {"Food", &bw::Faction::usesFood, &Resources::getFood, &Resources::setFood},
        {"Requisitions", &bw::Faction::usesRequisitions, &Resources::getRequisitions, &Resources::setRequisitions},
        {"Influence", &bw::Faction::usesInfluence, &Resources::getInfluence, &Resources::setInfluence},
    };
    const auto used = std::find_if(std::begin(stocks), std::end(stocks),
                                   [](const Stock& stock) { return (player().getFaction().*stock.uses)(); });
    ASSERT_NE(used, std::end(stocks));
    Resources& resources = player().getResources();
    const double kept = (resources.*used->get)();
    const std::string icon = std::string("texture='Icons/Attributes/") + used->name + "'/> ";
    for (const auto& [stock, text] : std::vector<std::pair<double, std::string>>{
             {3.7, "3"}, {-3.7, "<style color='GUI/Red'/>-3<style color='Default'/>"}, {0.4, "0"}}) {
        SCOPED_TRACE(stock);
        (resources.*used->set)(stock, false);
        bar.refreshResources();
        EXPECT_NE(shown(bar.getResourcesLabel()).find(icon + text + " ("), std::string::npos)
            << shown(bar.getResourcesLabel());
    }
    (resources.*used->set)(kept, false);
    bar.refreshResources();

    // The player's faction mark names the faction.
    bar.refreshPlayerLabel();
    EXPECT_EQ(shown(bar.getPlayerLabel()).rfind("<hint>" + player().getFaction().getLocalizedName() + "</hint><icon", 0), 0u)
        << shown(bar.getPlayerLabel());
    EXPECT_FALSE(player().getFaction().getLocalizedName().empty());

    // The Zubs' mood after the stocks: its whole level beside the Skrava's icon, the exact level,
    // the top of the scale and twice the whole level in its hint.
    const bw::Faction* own = player().findFaction();
    player().setFaction(&world().getFactionManager().get("Zubs"));
    double upkeep = 0.0;
    for (const bw::Unit* unit : player().getUnits()) {
        upkeep += unit->getAttributeValue<bw::attribute::InfluenceUpkeep>();
    }
    const double influence = resources.getInfluence();
    const struct Mood {
        double stock;
        std::string level;
        std::string hint;
    } moods[] = {
        // Without upkeep the stock alone sets the mood, at an end of the scale.
        {upkeep > 0.0 ? 3.0 * upkeep * 3.62 : 5.0, upkeep > 0.0 ? "3" : "10",
         upkeep > 0.0 ? "stands at 3.6 of 10.0" : "stands at 10.0 of 10.0"},
        {upkeep > 0.0 ? -3.0 * upkeep * 20.0 : -5.0, "<style color='GUI/Red'/>-10<style color='Default'/>",
         "stands at -10.0 of 10.0"},
    };
    for (const Mood& mood : moods) {
        SCOPED_TRACE(mood.stock);
        resources.setInfluence(mood.stock, false);
        player().updateSkrava();
        bar.refreshResources();
        const std::string caption = shown(bar.getResourcesLabel());
        EXPECT_NE(caption.find("<icon texture='Icons/Traits/Skrava' height='20'/> " + mood.level + "<hint/>"),
                  std::string::npos)
            << caption;
        EXPECT_NE(caption.find(mood.hint), std::string::npos) << caption;
    }
    EXPECT_NE(shown(bar.getResourcesLabel()).find("worth -20 to"), std::string::npos);
    resources.setInfluence(0.0, false);
    player().updateSkrava();
    player().setFaction(own);
    resources.setInfluence(influence, false);
    bar.refreshResources();
    EXPECT_EQ(shown(bar.getResourcesLabel()).find("Icons/Traits/Skrava"), std::string::npos);

    // The time left in whole seconds: red for the last ten of a running timer, yellow while paused.
    ferun::core::Timer& timer = world().getTurnTimer();
    const double duration = timer.getDuration();
    const double remaining = timer.getRemainingTime();
    const bool running = timer.isRunning();
    const std::string turn = "Turn " + std::to_string(world().getWorldParameters().getTurn());
    const struct Case {
        const char* name;
        double duration;
        double remaining;
        bool running;
        std::string shown;
    } cases[] = {
        {"no timer", 0, 0, true, turn},
        {"a running timer", 300, 75.9, true, turn + " \u00b7 1:15"},
        {"its last seconds", 300, 9.5, true, turn + " \u00b7 <style color='GUI/Red'/>0:09"},
        {"a paused timer", 300, 9.5, false, turn + " \u00b7 <style color='GUI/Yellow'/>0:09"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        timer.setDuration(entry.duration);
        timer.setRemainingTime(entry.remaining);
        if (entry.running) {
            timer.start();
        } else {
            timer.stop();
        }
        bar.refreshTurnLabel();
        EXPECT_EQ(shown(bar.getTurnLabel()), entry.shown);
    }

    // In the game's smallest window (the suite's, 800 wide) the bar is one line whichever faction
    // plays, the timer running: no part wraps under the menu button or reaches past the screen.
    ASSERT_EQ(gui().getSize().x, 800.0f);
    timer.setDuration(300);
    timer.setRemainingTime(75.9);
    timer.start();
    bar.refreshTurnLabel();
    for (bw::Faction* faction : world().getFactionManager().getAll()) {
        if (!faction->isPlayable()) {
            continue;
        }
        SCOPED_TRACE(faction->getName());
        player().setFaction(faction);
        bar.refreshResources();
        bar.refreshPlayerLabel();
        gui().rearrange();
        const ferun::core::Box line = bar.getMenuButton()->getBox();
        for (const ferun::gui::Component* part : std::initializer_list<const ferun::gui::Component*>{
                 bar.getPlayerLabel(), bar.getResourcesLabel(), bar.getTurnLabel()}) {
            const ferun::core::Box box = part->getBox();
            EXPECT_TRUE(box.getMin().y < line.getMax().y && box.getMax().y > line.getMin().y &&
                        box.getMax().x <= gui().getSize().x)
                << part->getName() << " at (" << box.getMin().x << ", " << box.getMin().y << ")-(" << box.getMax().x
                << ", " << box.getMax().y << ") beside the menu button at (" << line.getMin().y << " to "
                << line.getMax().y << ")";
        }
    }
    player().setFaction(own);
    bar.refreshResources();
    bar.refreshPlayerLabel();
    timer.setDuration(duration);
    timer.setRemainingTime(remaining);
    if (running) {
        timer.start();
    } else {
        timer.stop();
    }
    bar.refreshTurnLabel();
}

// With every unit given its orders, the button leads through the cities that need orders, skips
// the selected one, offers to leave a city still selected and then to end the turn.
TEST_F(SelectionControllerTest, WithTheUnitsOrderedTheEndTurnButtonLeadsThroughTheCitiesAndOutOfTheLastToTheEndOfTheTurn)
{
    using brennix::gui::world::EndTurnButton;
    EndTurnButton& button = *screen().getWorldHUD()->getEndTurnButton();
    const auto press = [&] { button.onMessage(ferun::gui::ComponentClickedMessage(button)); };
    // A research chosen, the button does not ask for one at the end.
    bw::Research& research = player().getResearch();
    for (bw::Technology* technology : research.getTechnologies()) {
        if (!research.isResearched(*technology)) {
            research.setQueue({technology});
            break;
        }
    }
    for (bw::Unit* unit : player().getUnitsNeedingOrders()) {
        bw::action::Action* skip = unit->getActions().find("Skip");
        ASSERT_NE(skip, nullptr);
        unit->enqueueOrder(bw::Order(*skip, nullptr));
    }
    ASSERT_TRUE(player().getUnitsNeedingOrders().empty());
    ASSERT_FALSE(player().getCities().empty());
    bw::City& city = *player().getCities().front();
    button.refresh();

    // The seeded game's city starts with a building group that waits for orders.
    const std::size_t needing = player().getCitiesNeedingOrders().size();
    ASSERT_GT(needing, 0u);
    EXPECT_EQ(button.getState(), EndTurnButton::State::OrderCity);
    EXPECT_EQ(captionOf(*button.getLabel()), "Order city (" + std::to_string(needing) + ")");
    press();
    ASSERT_NE(controller().getSelectedCity(), nullptr);
    EXPECT_EQ(button.getState(), EndTurnButton::State::SkipCity);
    for (std::size_t pressed = 0; pressed < needing && button.getState() == EndTurnButton::State::SkipCity; ++pressed) {
        press();
    }
    EXPECT_TRUE(player().getCitiesNeedingOrders().empty());
    controller().selectCity(city);
    EXPECT_EQ(button.getState(), EndTurnButton::State::ExitCity);
    EXPECT_EQ(captionOf(*button.getLabel()), "Leave city");
    press();
    EXPECT_EQ(controller().getSelectedCity(), nullptr);
    EXPECT_EQ(button.getState(), EndTurnButton::State::EndTurn);
    EXPECT_EQ(captionOf(*button.getLabel()), "End turn");
    EXPECT_FALSE(player().isTurnEnded());

    for (bw::Unit* unit : player().getUnits()) {
        unit->cancelAllOrders();
    }
    for (bw::City* each : player().getCities()) {
        for (bw::BuildingGroup* group : each->getBuildingGroups()) {
            group->cancelAllOrders();
        }
    }
    research.setQueue({});
    button.refresh();
}

// The force-end-turn button ends the turn whatever still waits for orders, then waits for the
// others; on a joined machine it only asks the host, and waits for the host's word.
TEST_F(SelectionControllerTest, TheForceEndTurnButtonEndsTheTurnWithUnitsStillWaitingAndThenWaits)
{
    using brennix::gui::world::ForceEndTurnButton;
    // The HUD keeps no slot for it: it is found among the HUD's components.
    ForceEndTurnButton* force = nullptr;
    std::vector<ferun::gui::Component*> pending = {screen().getWorldHUD()};
    while (!pending.empty() && force == nullptr) {
        ferun::gui::Component* component = pending.back();
        pending.pop_back();
        force = dynamic_cast<ForceEndTurnButton*>(component);
        if (const auto* container = dynamic_cast<const ferun::gui::Container*>(component)) {
            pending.insert(pending.end(), container->getChildren().begin(), container->getChildren().end());
        }
    }
    ASSERT_NE(force, nullptr);
    const auto hint = [&] { return hintOf(*force); };
    const auto press = [&] { force->onMessage(ferun::gui::ComponentClickedMessage(*force)); };
    ASSERT_FALSE(player().getUnitsNeedingOrders().empty());
    force->refresh();
    EXPECT_TRUE(force->isEnabled());
    EXPECT_EQ(hint(), "End your turn now, whatever still needs orders.");

    // A joined machine sends its readiness and waits for the host.
    {
        world().setAuthoritative(false);
        TurnRequests requests;
        auto& listeners = application().getNetwork()->getClientListeners();
        listeners.add(requests);
        press();
        listeners.remove(requests);
        world().setAuthoritative(true);
        EXPECT_EQ(requests.names, std::vector<std::string>{"Ready"});
        EXPECT_FALSE(player().isTurnEnded());
        EXPECT_TRUE(force->isEnabled());
    }

    press();
    EXPECT_TRUE(player().isTurnEnded());
    EXPECT_FALSE(player().getUnitsNeedingOrders().empty()) << "the units that waited still wait";
    // The world's next step announces the player's update, on which the button waits.
    force->onMessage(bw::PlayerUpdatedMessage(player(), world()));
    EXPECT_FALSE(force->isEnabled());
    EXPECT_EQ(hint(), "Waiting for the other players to end their turn.");
    EXPECT_EQ(screen().getWorldHUD()->getEndTurnButton()->getState(),
              brennix::gui::world::EndTurnButton::State::Waiting);
    // Pressed again while it waits, nothing changes.
    press();
    EXPECT_TRUE(player().isTurnEnded());

    // The next turn (here: the flag cleared as the turn's start clears it) makes it ready again.
    player().setTurnEnded(false);
    force->onMessage(bw::TurnStartedMessage(world()));
    EXPECT_TRUE(force->isEnabled());
    EXPECT_EQ(hint(), "End your turn now, whatever still needs orders.");
    screen().getWorldHUD()->getEndTurnButton()->refresh();
}

// A multiplayer game shows a row of the players' icons, side by side: computer players by name
// alone, humans with their readiness. A single-player game hides the row.
TEST_F(SelectionControllerTest, TheReadyRowOfAMultiplayerGameFollowsEachPlayersReadinessAndASinglePlayerGameHidesIt)
{
    brennix::gui::world::WorldHUD& hud = *screen().getWorldHUD();
    ferun::gui::ScrollableContainer& row = *hud.getPlayersReadyContainer();
    bw::Player* computer = nullptr;
    for (bw::Player* other : world().getPlayerManager().getAll()) {
        if (other != nullptr && other->isComputer() && !other->isNeutral() && !other->isLost()) {
            computer = other;
            break;
        }
    }
    ASSERT_NE(computer, nullptr);
    // Each icon's texture and hint, by the hint's name.
    const auto iconOf = [&](const bw::Player& shown) {
        for (ferun::gui::Component* child : row.getScrollableContent()->getChildren()) {
            const auto* image = dynamic_cast<const ferun::gui::Image*>(child);
            const std::string hint = image != nullptr ? hintOf(*image) : std::string();
            if (hint.rfind(shown.getName(), 0) == 0 && image->getTexture() != nullptr) {
                return image->getTexture()->getName() + " " + hint;
            }
        }
        return std::string();
    };
    world().getWorldParameters().multiplayer = true;
    hud.refreshPlayersReady();
    EXPECT_TRUE(row.isVisible());
    // The icons stand side by side in the row, each whole in its view.
    gui().rearrange();
    const ferun::core::Box& shown = row.getBox();
    ASSERT_GE(row.getScrollableContent()->getChildren().size(), 2u);
    for (const ferun::gui::Component* icon : row.getScrollableContent()->getChildren()) {
        const ferun::core::Box& box = icon->getBox();
        EXPECT_TRUE(shown.contains(box.getMin()) && shown.contains(box.getMax()))
            << box.getMin().toString() << " to " << box.getMax().toString() << " outside the row "
            << shown.getMin().toString() << " to " << shown.getMax().toString();
    }
    EXPECT_EQ(iconOf(*computer), "Icons/AI " + computer->getName());
    EXPECT_EQ(iconOf(player()), "Icons/NotReady " + player().getName() + ": Not ready");
    player().setTurnEnded(true);
    hud.refreshPlayersReady();
    EXPECT_EQ(iconOf(player()), "Icons/Ready " + player().getName() + ": Ready");

    player().setTurnEnded(false);
    world().getWorldParameters().multiplayer = false;
    hud.refreshPlayersReady();
    EXPECT_FALSE(row.isVisible());
}

// The screens' keys and the map's own: each press turns its view over, a second turns it back.
TEST_F(SelectionControllerTest, TheHUDOverlayAndStatisticsKeysToggleTheirViewsAndASecondPressTurnsThemBack)
{
    brennix::gui::world::Overlay& overlay = *screen().getWorldHUD()->getOverlay();
    const struct Case {
        const char* name;
        const char* key;
        std::function<bool()> shown;
    } cases[] = {
        {"the HUD", "H", [] { return screen().getHUD()->isVisible(); }},
        {"the statistics", "F",
         [] { return gui().getStatisticsLabel() != nullptr && gui().getStatisticsLabel()->isVisible(); }},
        {"the unit overlays", "U", [&] { return overlay.getUnitOverlayContainer()->isVisible(); }},
        {"the yields", "Z", [&] { return overlay.isShowYields(); }},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        const bool before = entry.shown();
        key(entry.key, ferun::input::Keyboard::control);
        EXPECT_NE(entry.shown(), before);
        key(entry.key, ferun::input::Keyboard::control);
        EXPECT_EQ(entry.shown(), before);
    }
}

// The host starts or loads another game while this machine plays: the shown world screen gives
// way to the load screen, which waits for the host's world. A hidden world screen hears nothing.
// (Last of the suite: it takes the map down and puts it back by hand.)
TEST_F(SelectionControllerTest, TheHostsLoadScreenRequestTakesTheShownMapToTheLoadScreen)
{
    brennix::gui::LoadScreen& loadScreen = *gui().getLoadScreen();
    auto& listeners = application().getNetwork()->getClientListeners();
    ASSERT_TRUE(screen().isVisible());
    ASSERT_FALSE(loadScreen.isVisible());
    listeners.send(brennix::network::ShowLoadScreenMessage(0));
    EXPECT_FALSE(screen().isVisible());
    EXPECT_TRUE(loadScreen.isVisible());

    loadScreen.setVisible(false, true, false);
    listeners.send(brennix::network::ShowLoadScreenMessage(0));
    EXPECT_FALSE(loadScreen.isVisible());

    world().getListeners().remove(loadScreen);
    screen().setVisible(true, true, false);
    screen().setInteractive(true);
    gui().getMenuScreen()->setInteractive(true);
    EXPECT_TRUE(screen().isVisible());
}

TEST_F(SelectionControllerTest, TheModsScreenStoresItsSwitchesAndAsksForARestartOnlyWhenTheModsThatAreOnChange)
{
    brennix::gui::menu::MenuScreen& menu = *gui().getMenuScreen();
    brennix::gui::menu::ModsHUD& mods = *menu.getModsHUD();
    brennix::gui::StatusPanel& panel = *gui().getStatusPanel();
    ferun::core::Configuration& configuration = application().getCore()->getConfiguration();
    const auto items = [&mods] {
        std::vector<brennix::gui::menu::ModListItem*> found;
        for (std::uint32_t index = 0; index < mods.getList()->getItemCount(); ++index) {
            found.push_back(dynamic_cast<brennix::gui::menu::ModListItem*>(&mods.getList()->getItem(index)));
        }
        return found;
    };
    const auto oddItem = [&items] {
        for (brennix::gui::menu::ModListItem* item : items()) {
            if (item != nullptr && item->getName().ends_with("/Odd, \"one\" <b>")) {
                return item;
            }
        }
        return static_cast<brennix::gui::menu::ModListItem*>(nullptr);
    };
    const auto confirm = [&] {
        panel.setVisible(false, false, false);
        mods.setVisible(true, false, false);
        mods.onMessage(ferun::gui::ComponentClickedMessage(*mods.getOKButton()));
    };
    ASSERT_EQ(items().size(), 2u);
    ASSERT_NE(oddItem(), nullptr);
    const std::string odd = oddItem()->getName();
    EXPECT_EQ(oddItem()->getLabel()->getCaption().toUTF8(), "Odd, \"one\" \\<b>");
    EXPECT_TRUE(oddItem()->getEnabledCheckBox()->isChecked());
    // Without a workshop platform: local folders only, nothing to open on or upload to a workshop.
    EXPECT_FALSE(mods.getSteamWorkshopButton()->isVisible());
    for (brennix::gui::menu::ModListItem* item : items()) {
        ASSERT_NE(item, nullptr);
        EXPECT_FALSE(item->getDetailsButton()->isVisible()) << item->getName();
        EXPECT_FALSE(item->getUploadButton()->isVisible()) << item->getName();
        ASSERT_NE(item->getFolderButton()->getImage()->getTexture(), nullptr);
        EXPECT_EQ(item->getFolderButton()->getImage()->getTexture()->getName(), "Icons/Local");
    }
    std::string installed;
    for (brennix::gui::menu::ModListItem* item : items()) {
        installed += (installed.empty() ? "" : ",") + ferun::core::escapeQuotes(item->getName());
    }

    // Switched off: both lists stored in the configuration's list form, and a restart asked for.
    oddItem()->getEnabledCheckBox()->setChecked(false, true);
    confirm();
    EXPECT_EQ(configuration.get("Mods/Disabled"), ferun::core::escapeQuotes(odd));
    EXPECT_EQ(configuration.get("Mods/Installed"), installed);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.getInfoLabel()->getCaption().toUTF8(), "The changes take effect when the game starts again.");
    EXPECT_FALSE(mods.isVisible());
    EXPECT_TRUE(menu.getExtraHUD()->isVisible());
    // The list read again from the stored switches.
    mods.refresh();
    ASSERT_NE(oddItem(), nullptr);
    EXPECT_FALSE(oddItem()->getEnabledCheckBox()->isChecked());

    // Back on before the next start: the mods that are on stay the ones running, no restart.
    oddItem()->getEnabledCheckBox()->setChecked(true, true);
    confirm();
    EXPECT_EQ(configuration.get("Mods/Disabled"), "");
    EXPECT_EQ(configuration.get("Mods/Installed"), installed);
    EXPECT_FALSE(panel.isVisible());

    // Dragged into the other order (the list's drag swaps its items; here they are put back in
    // that order): the order is stored, and the same mods on ask for no restart.
    const brennix::Data& data = *application().getData();
    ASSERT_EQ(data.getInstalledMods().size(), 2u);
    mods.getList()->clear();
    for (auto mod = data.getInstalledMods().rbegin(); mod != data.getInstalledMods().rend(); ++mod) {
        auto item = std::make_unique<brennix::gui::menu::ModListItem>(gui());
        item->setMod(**mod);
        mods.getList()->addItem(std::move(item));
    }
    std::string reversed;
    for (brennix::gui::menu::ModListItem* item : items()) {
        reversed += (reversed.empty() ? "" : ",") + ferun::core::escapeQuotes(item->getName());
    }
    ASSERT_NE(reversed, installed);
    confirm();
    EXPECT_EQ(configuration.get("Mods/Installed"), reversed);
    EXPECT_EQ(configuration.get("Mods/Disabled"), "");
    EXPECT_FALSE(panel.isVisible());
    // Reordered and one switched off: the restart is asked for again.
    oddItem()->getEnabledCheckBox()->setChecked(false, true);
    confirm();
    EXPECT_EQ(configuration.get("Mods/Installed"), reversed);
    EXPECT_EQ(configuration.get("Mods/Disabled"), ferun::core::escapeQuotes(odd));
    EXPECT_TRUE(panel.isVisible());
    panel.setVisible(false, false, false);
    configuration.set("Mods/Disabled", "");
    configuration.set("Mods/Installed", installed);
    mods.refresh();
    menu.getExtraHUD()->setVisible(false, false, false);
}

// While the store platform runs, a local mod offers its upload behind the modding terms and a
// workshop mod its page; each item hears only its own mod's workshop results.
TEST_F(SelectionControllerTest, TheModsScreensItemsUploadBehindTheTermsAndHearOnlyTheirOwnMod)
{
    using ferun::distribution::InstalledMod;
    using brennix::gui::menu::ModListItem;
    namespace steam = ferun::distribution::steam;
    brennix::test::ScriptedPlatform platform;
    steam::Mods& workshop = *platform.distribution.getSteam().getMods();
    ferun::distribution::Distribution* running = gui().getDistribution();
    gui().setDistribution(&platform.distribution);
    brennix::gui::StatusPanel& panel = *gui().getStatusPanel();
    const auto text = [](const ferun::gui::Label* label) { return label->getCaption().toUTF8(); };

    ferun::test::TempDirectory folder;
    const steam::PublishedFileID subscribed = platform.service->addItem({0, "Subscribed", "", "", "", ""});
    std::vector<std::unique_ptr<InstalledMod>> records;
    for (const auto& [name, id] : std::vector<std::pair<std::string, steam::PublishedFileID>>{
             {"First", 0}, {"Second", 0}, {"Subscribed", subscribed}}) {
        std::filesystem::create_directories(folder.getPath() / name);
        auto& record = *records.emplace_back(std::make_unique<InstalledMod>(folder.getPath() / name));
        record.local = id == 0;
        record.steamMod = std::make_unique<steam::Mod>(record, workshop, id);
    }
    std::vector<std::unique_ptr<ModListItem>> items;
    for (const std::unique_ptr<InstalledMod>& record : records) {
        items.push_back(std::make_unique<ModListItem>(gui()));
        items.back()->setMod(*record);
    }
    struct Shown {
        const char* folderImage;
        bool upload;
        bool details;
    };
    const auto expectShown = [&](const std::vector<Shown>& expected) {
        for (std::size_t index = 0; index < items.size(); ++index) {
            const ModListItem& item = *items[index];
            SCOPED_TRACE(item.getName());
            EXPECT_EQ(item.getFolderButton()->getImage()->getTexture()->getName(), expected[index].folderImage);
            EXPECT_EQ(item.getUploadButton()->isVisible(), expected[index].upload);
            EXPECT_EQ(item.getDetailsButton()->isVisible(), expected[index].details);
        }
    };
    expectShown({{"Icons/Local", true, false}, {"Icons/Local", true, false}, {"Icons/Steam", false, true}});
    // A record changed behind an item shows only when the item refreshes.
    records[1]->title = "Second, renamed";

    // The terms first; agreeing shows the wait and creates the item, whose first update follows.
    // The terms are read from the game's working folder, its program's.
    const auto agree = [&](ModListItem& item) {
        const std::filesystem::path working = std::filesystem::current_path();
        std::filesystem::current_path(ferun::core::Executable::getRunningProgramDirectory());
        item.onMessage(ferun::gui::ComponentClickedMessage(*item.getUploadButton()));
        std::filesystem::current_path(working);
        ASSERT_TRUE(panel.isVisible());
        EXPECT_EQ(text(panel.getTitleLabel()), "Terms and conditions");
        EXPECT_NE(text(panel.getInfoLabel()).find("By uploading a mod you confirm"), std::string::npos);
        EXPECT_EQ(text(panel.getOKButton()->getLabel()), "Agree");
        panel.onMessage(ferun::gui::ComponentClickedMessage(*panel.getOKButton()));
        EXPECT_TRUE(panel.isVisible());
        EXPECT_EQ(text(panel.getTitleLabel()), "Uploading the mod to the workshop ...");
        EXPECT_FALSE(panel.getCancelButton()->isVisible());
    };
    agree(*items[0]);
    EXPECT_EQ(platform.take("createItem ").size(), 1u);
    // Created, then submitted: the item now has its page.
    platform.distribution.update();
    platform.distribution.update();
    EXPECT_EQ(platform.take("submitItemUpdate ").size(), 1u);
    EXPECT_EQ(text(panel.getTitleLabel()), "Information");
    EXPECT_EQ(text(panel.getInfoLabel()), "The mod was uploaded to the workshop.");
    expectShown({{"Icons/Local", true, true}, {"Icons/Local", true, false}, {"Icons/Steam", false, true}});
    EXPECT_EQ(text(items[1]->getLabel()), "Second");
    panel.setVisible(false, false, false);

    // A failed update is told under the error title.
    platform.sdk->failNext("submitItemUpdate");
    agree(*items[0]);
    platform.distribution.update();
    EXPECT_EQ(text(panel.getTitleLabel()), "Error");
    EXPECT_EQ(text(panel.getInfoLabel()), "The mod could not be uploaded to the workshop.");
    panel.setVisible(false, false, false);

    // A result reaches the item of its mod alone (the second item still shows its old title);
    // an update refreshes that item.
    workshop.getListeners().send(steam::ModUploadFailedMessage(nullptr));
    workshop.getListeners().send(steam::ModUploadCompletedMessage(records[2]->steamMod.get()));
    EXPECT_EQ(text(items[1]->getLabel()), "Second");
    EXPECT_EQ(text(panel.getInfoLabel()), "The mod was uploaded to the workshop.");
    panel.setVisible(false, false, false);
    workshop.getListeners().send(steam::ModUpdatedMessage(records[1]->steamMod.get()));
    EXPECT_EQ(text(items[1]->getLabel()), "Second, renamed");
    EXPECT_FALSE(panel.isVisible());

    items.clear();
    gui().setDistribution(running);
}
