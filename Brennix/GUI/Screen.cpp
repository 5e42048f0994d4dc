#include "Brennix/GUI/Screen.h"

#include "Brennix/Application.h"
#include "Brennix/Data.h"
#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/GUI/StatusPanel.h"
#include "Ferun/Audio/Audio.h"
#include "Ferun/Audio/CachedSoundManager.h"
#include "Ferun/Audio/EffectManager.h"
#include "Ferun/Audio/Mixer.h"
#include "Ferun/Audio/StreamedSoundManager.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/World/City/ComputerPlayers.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Blueprint.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/GUI/Effect/EffectManager.h"
#include "Ferun/GUI/HintContainer.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/Input/Control.h"
#include "Ferun/Input/ControlManager.h"
#include "Ferun/Input/Input.h"
#include "Ferun/Video/Display.h"
#include "Ferun/Video/Video.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <thread>

namespace brennix::gui {

Screen::Screen(GUI& gui) : ferun::gui::Container(gui), gameGUI(gui) {}

Screen::~Screen() = default;

bool Screen::processInput()
{
    if (isControlPressed(*this, "Controls/SaveJPGScreenShot")) {
        captureScreenShot(ferun::video::ImageFormat::JPG, false);
    } else if (isControlPressed(*this, "Controls/SaveJPGScreenShotWithoutHUD")) {
        captureScreenShot(ferun::video::ImageFormat::JPG, true);
    } else if (isControlPressed(*this, "Controls/SavePNGScreenShot")) {
        captureScreenShot(ferun::video::ImageFormat::PNG, false);
    } else if (isControlPressed(*this, "Controls/SavePNGScreenShotWithoutHUD")) {
        captureScreenShot(ferun::video::ImageFormat::PNG, true);
    } else if (isControlPressed(*this, "Controls/ToggleDisplayMode")) {
        toggleDisplayMode();
    } else if (isControlPressed(*this, "Controls/ToggleFPSDisplay")) {
        toggleFPSDisplay();
    } else if (isControlPressed(*this, "Controls/ToggleHUD")) {
        toggleHUD(true);
    } else if (isControlPressed(*this, "Controls/ReloadModifiedResources")) {
        reloadModifiedResources();
    } else {
        return ferun::gui::Container::processInput();
    }
    return true;
}

void Screen::captureScreenShot(ferun::video::ImageFormat format, bool withoutHUD)
{
    if (withoutHUD) {
        toggleHUD(false);
    }
    getVideo().getDisplay().captureScreenShot(format);
    if (withoutHUD) {
        toggleHUD(false);
    }
}

void Screen::toggleDisplayMode()
{
    ferun::core::Configuration& configuration = getCore().getConfiguration();
    const ferun::video::Display::Mode mode =
        configuration.getInt("Video/DisplayMode") == ferun::video::Display::fullScreen ? ferun::video::Display::windowed
                                                                                      : ferun::video::Display::fullScreen;
    configuration.setInt("Video/DisplayMode", mode);
    ferun::video::Display& display = getVideo().getDisplay();
    const std::string key =
        mode == ferun::video::Display::fullScreen ? "Video/FullScreenResolution" : "Video/WindowedResolution";
    const std::optional<ferun::video::Display::Resolution> resolution =
        ferun::video::Display::Resolution::parse(configuration.get(key));
    display.setDisplayMode(mode, display.resolveResolution(resolution.value_or(ferun::video::Display::Resolution(0, 0))));
    configuration.save();
}

void Screen::toggleFPSDisplay()
{
    ferun::gui::Label* statistics = gameGUI.getStatisticsLabel();
    const bool visible = statistics == nullptr || !statistics->isVisible();
    gameGUI.setStatisticsVisible(visible);
    ferun::core::Configuration& configuration = getCore().getConfiguration();
    configuration.setBool("General/ShowPerformance", visible);
    configuration.save();
}

void Screen::toggleHUD(bool withEffect)
{
    ferun::video::Display& display = getVideo().getDisplay();
    display.setCursorVisible(!display.isCursorVisible());
    if (ferun::gui::HintContainer* hints = gameGUI.getHintContainer()) {
        hints->setEnabled(!hints->isEnabled());
    }
    if (ferun::gui::Container* hud = getHUD()) {
        hud->setVisible(!hud->isVisible(), true, withEffect);
    }
}

void Screen::hideHUD()
{
    ferun::gui::Container* hud = getHUD();
    if (hud == nullptr) {
        return;
    }
    // A copy: a hidden HUD may reorder its parent's children.
    const std::vector<ferun::gui::Component*> children = hud->getChildren();
    for (ferun::gui::Component* child : children) {
        child->setVisible(false, true, true);
    }
}

namespace {

// The loaded resources of the manager whose file changed since they were read: the ones its
// reload reads again.
template <typename Manager>
std::vector<ferun::core::Blueprint*> modifiedBlueprints(Manager& manager)
{
    std::vector<ferun::core::Blueprint*> modified;
    for (ferun::core::Blueprint* blueprint : manager.getAll()) {
        if (blueprint != nullptr && blueprint->isLoaded() && blueprint->isModified()) {
            modified.push_back(blueprint);
        }
    }
    return modified;
}

// A blueprint never counts as built: building it configures every object attached to it anew.
// Only the ones read again are built, so an object whose blueprint did not change keeps its state.
unsigned reloadBlueprints(ferun::core::BlueprintManager& manager, unsigned threads,
                          std::vector<ferun::core::Blueprint*>& reloaded)
{
    const std::vector<ferun::core::Blueprint*> modified = modifiedBlueprints(manager);
    const unsigned count = manager.reloadModified(threads);
    reloaded.insert(reloaded.end(), modified.begin(), modified.end());
    return count;
}

} // namespace

unsigned Screen::reloadModifiedResources()
{
    ferun::core::logger.log("Reloading modified resources ...");
    const auto start = std::chrono::steady_clock::now();
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    unsigned count = 0;
    try {
        reloadTexts();
        ferun::audio::Audio* audio = getAudio();
        if (audio != nullptr) {
            // The mixer's effects leave their slots and its pooled sources; its own definition
            // is read and applied again below with the audio blueprints.
            audio->getMixer().resetEffects();
        }
        std::vector<ferun::core::Blueprint*> reloaded;
        if (audio != nullptr) {
            count += audio->getCachedSoundManager().reloadModified(threads);
            count += audio->getStreamedSoundManager().reloadModified(threads);
            count += audio->getEffectManager().reloadModified(threads);
            count += reloadBlueprints(audio->getBlueprintManager(), threads, reloaded);
            // The mixer is configured anew even when its file did not change: its effects were
            // taken off above.
            if (ferun::core::Blueprint* mixer = audio->getMixer().getBlueprint();
                mixer != nullptr && std::find(reloaded.begin(), reloaded.end(), mixer) == reloaded.end()) {
                reloaded.push_back(mixer);
            }
        }
        if (scene::Scene* scene = gameGUI.getApplication().getScene()) {
            count += reloadBlueprints(scene->getBlueprintManager(), threads, reloaded);
        }
        count += gameGUI.getEffectManager().reloadModified(threads);
        // The GUI's blueprints take effect where they are next applied: screens made from them
        // are not made again under a running game.
        count += gameGUI.getBlueprintManager().reloadModified(threads);
        ferun::core::logger.log("Building resources ...");
        // Sounds and audio effects become OpenAL objects only with a device open, as at start-up.
        if (audio != nullptr && audio->getMixer().isOpen()) {
            audio->getCachedSoundManager().buildLoaded(1);
            audio->getStreamedSoundManager().buildLoaded(1);
            audio->getEffectManager().buildLoaded(1);
        }
        for (ferun::core::Blueprint* blueprint : reloaded) {
            blueprint->build();
        }
        gameGUI.getEffectManager().buildLoaded(1);
    } catch (const std::exception& error) {
        // A broken file being edited must not end the game it is edited for.
        FERUN_LOG_WARNING(std::string("Reloading resources failed: ") + error.what());
        if (StatusPanel* panel = gameGUI.getStatusPanel()) {
            const std::string* title = getCore().getLanguage().find("Messages/Error");
            panel->showError(title != nullptr ? *title : "Error", error.what());
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ferun::core::logger.log("Reloaded " + std::to_string(count) + " resources: " + ferun::core::toString(seconds) + " s.");
    return count;
}

bool Screen::reloadTexts()
{
    // The computer players' workers look texts up without a lock while they think: the table is
    // not emptied under them.
    if (gameGUI.getWorld().getComputerPlayers().isRunning()) {
        ferun::core::logger.log("The texts are kept while the computer players think.");
        return false;
    }
    const Data* data = gameGUI.getApplication().getData();
    if (data == nullptr) {
        return false;
    }
    // The English texts, whatever the language: the ones edited while the game runs.
    ferun::core::Language& language = getCore().getLanguage();
    language.clear();
    language.setFromDirectory(data->getBaseDirectory() / "Core" / "Languages" / "English");
    language.resolveReferences();
    language.publish();
    return true;
}

} // namespace brennix::gui
