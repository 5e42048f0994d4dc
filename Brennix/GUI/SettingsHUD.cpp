#include "Brennix/GUI/SettingsHUD.h"

#include "Brennix/Application.h"
#include "Brennix/Data.h"
#include "Brennix/GUI/ControlContainer.h"
#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Menu/FormatText.h"
#include "Brennix/GUI/StatusPanel.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/GUI/Tip/ShownTips.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/Network/Network.h"
#include "Brennix/Network/SetAnimationSpeedMessage.h"
#include "Brennix/Scene/Overlay/Overlay.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/World.h"
#include "Ferun/Audio/Audio.h"
#include "Ferun/Audio/Mixer.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/GUI/Button.h"
#include "Ferun/GUI/CheckBox.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/DropList.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/GUI/LabeledListItem.h"
#include "Ferun/GUI/List.h"
#include "Ferun/GUI/ScrollableContainer.h"
#include "Ferun/GUI/Slider.h"
#include "Ferun/GUI/TextBox.h"
#include "Ferun/Input/ControlManager.h"
#include "Ferun/Input/Input.h"
#include "Ferun/Video/Display.h"
#include "Ferun/Video/RenderQueueManager.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/TextureManager.h"
#include "Ferun/Video/Video.h"

#include <boost/locale/conversion.hpp>

#include <cmath>
#include <locale>
#include <sstream>

namespace brennix::gui {

namespace {

using Kind = SettingsHUD::Setting::Kind;

void addLabeledItem(GUI& gui, ferun::gui::DropList& list, const std::string& name, const std::string& caption)
{
    auto item = std::make_unique<ferun::gui::LabeledListItem>(gui);
    item->setName(name);
    item->getLabel()->setCaption(ferun::core::UTF32String(caption));
    list.addItem(std::move(item));
}

std::string selectedName(const ferun::gui::DropList& list)
{
    const ferun::gui::ListItem* item = list.getSelectedItem();
    return item != nullptr ? item->getName() : std::string();
}

// A stored resolution that is no resolution (a hand-edited file) changes no window.
std::optional<ferun::video::Display::Resolution> readResolution(const std::string& text)
{
    return ferun::video::Display::Resolution::parse(text);
}

// The reset routine of each section's defaults.
using DefaultsRoutine = void (*)(ferun::core::Configuration&, ferun::distribution::Distribution&, bool);

DefaultsRoutine findDefaultsRoutine(const std::string& section)
{
    static const std::pair<const char*, DefaultsRoutine> routines[] = {
        {"Audio", &Application::setAudioDefaults},     {"Controls", &Application::setControlsDefaults},
        {"General", &Application::setGeneralDefaults}, {"Network", &Application::setNetworkDefaults},
        {"Video", &Application::setVideoDefaults}};
    for (const auto& [name, routine] : routines) {
        if (section == name) {
            return routine;
        }
    }
    return nullptr;
}

} // namespace

ferun::gui::Component* SettingsHUD::Setting::getComponent() const
{
    switch (kind) {
    case Kind::slider:
        return slider;
    case Kind::checkBox:
        return checkBox;
    case Kind::dropList:
        return dropList;
    case Kind::textBox:
        return textBox;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Pages
// ---------------------------------------------------------------------------------------------

SettingsHUD::Settings::Settings(SettingsHUD& screen, std::string prefix, std::string section)
    : screen(screen), prefix(std::move(prefix)), section(std::move(section))
{
    screen.registerComponent(prefixed("container"), container);
    screen.registerComponent(prefixed("restoreDefaultsButton"), restoreDefaultsButton);
}

SettingsHUD::Settings::~Settings() = default;

ferun::core::Configuration& SettingsHUD::Settings::getConfiguration() const { return screen.getConfiguration(); }

SettingsHUD::Setting& SettingsHUD::Settings::add(Kind kind, const std::string& name, const std::string& key,
                                                 std::function<void(Setting&)> change)
{
    auto setting = std::make_unique<Setting>();
    setting->kind = kind;
    setting->name = prefixed(name);
    setting->key = key;
    setting->change = change ? std::move(change) : [this](Setting& changed) { store(changed); };
    switch (kind) {
    case Kind::slider:
        screen.registerComponent(setting->name, setting->slider);
        break;
    case Kind::checkBox:
        screen.registerComponent(setting->name, setting->checkBox);
        break;
    case Kind::dropList:
        screen.registerComponent(setting->name, setting->dropList);
        break;
    case Kind::textBox:
        screen.registerComponent(setting->name, setting->textBox);
        break;
    }
    settings.push_back(std::move(setting));
    return *settings.back();
}

void SettingsHUD::Settings::store(const Setting& setting) const
{
    ferun::core::Configuration& configuration = getConfiguration();
    switch (setting.kind) {
    case Kind::slider:
        configuration.setDouble(setting.key, setting.slider->getValue());
        break;
    case Kind::checkBox:
        configuration.setBool(setting.key, setting.checkBox->isChecked());
        break;
    case Kind::dropList:
        configuration.set(setting.key, selectedName(*setting.dropList));
        break;
    case Kind::textBox:
        configuration.set(setting.key, setting.textBox->getText());
        break;
    }
}

void SettingsHUD::Settings::refreshSettings(bool notify)
{
    const ferun::core::Configuration& configuration = getConfiguration();
    for (const std::unique_ptr<Setting>& setting : settings) {
        if (setting->refresh) {
            setting->refresh(*setting, notify);
            continue;
        }
        switch (setting->kind) {
        case Kind::slider:
            setting->slider->setValue(configuration.getDouble(setting->key), notify);
            break;
        case Kind::checkBox:
            setting->checkBox->setChecked(configuration.getBool(setting->key), notify);
            break;
        case Kind::dropList:
            setting->dropList->selectItem(configuration.get(setting->key), notify);
            break;
        case Kind::textBox:
            setting->textBox->setText(configuration.get(setting->key));
            break;
        }
    }
}

void SettingsHUD::Settings::restoreDefaults()
{
    if (DefaultsRoutine routine = findDefaultsRoutine(section); routine != nullptr && screen.getDistribution() != nullptr) {
        routine(getConfiguration(), *screen.getDistribution(), true);
    }
    refreshSettings(true);
}

SettingsHUD::Setting* SettingsHUD::Settings::find(const ferun::gui::Component& component) const
{
    for (const std::unique_ptr<Setting>& setting : settings) {
        if (setting->getComponent() == &component) {
            return setting.get();
        }
    }
    return nullptr;
}

SettingsHUD::Setting* SettingsHUD::Settings::find(const std::string& name) const
{
    for (const std::unique_ptr<Setting>& setting : settings) {
        if (setting->name == name) {
            return setting.get();
        }
    }
    return nullptr;
}

SettingsHUD::AudioSettings::AudioSettings(SettingsHUD& screen) : Settings(screen, "audioSettings", "Audio")
{
    add(Kind::dropList, "outputDeviceDropList", "Audio/OutputDevice", [this](Setting& setting) {
        store(setting);
        if (ferun::audio::Audio* audio = this->screen.getGameGUI().getApplication().getAudio()) {
            audio->getMixer().setOutputDevice(selectedName(*setting.dropList));
        }
    });
    addVolume("ambientVolumeSlider", "Audio/AmbientVolume", "Ambient");
    addVolume("cinematicVolumeSlider", "Audio/CinematicVolume", "Cinematic");
    addVolume("effectVolumeSlider", "Audio/EffectVolume", "Effect");
    add(Kind::checkBox, "hrtfCheckBox", "Audio/HRTF", [this](Setting& setting) {
        if (ferun::audio::Audio* audio = this->screen.getGameGUI().getApplication().getAudio()) {
            audio->getMixer().setHRTF(setting.checkBox->isChecked());
        }
        store(setting);
    });
    addVolume("interfaceVolumeSlider", "Audio/InterfaceVolume", "Interface");
    // The master volume is the mixer's volume without a name.
    addVolume("masterVolumeSlider", "Audio/MasterVolume", "");
    addVolume("musicVolumeSlider", "Audio/MusicVolume", "Music");
}

void SettingsHUD::AudioSettings::addVolume(const std::string& name, const std::string& key, const std::string& volume)
{
    add(Kind::slider, name, key, [this, volume](Setting& setting) {
        if (ferun::audio::Audio* audio = screen.getGameGUI().getApplication().getAudio()) {
            audio->getMixer().setVolume(static_cast<float>(setting.slider->getValue()), volume);
        }
        store(setting);
    });
}

SettingsHUD::ControlsSettings::ControlsSettings(SettingsHUD& screen) : Settings(screen, "controlsSettings", "Controls")
{
    screen.registerComponent(prefixed("scrollableContainer"), scrollableContainer);
}

SettingsHUD::ControlsSettings::~ControlsSettings() = default;

void SettingsHUD::ControlsSettings::createRows()
{
    ferun::gui::Container* content = scrollableContainer->getScrollableContent();
    for (ferun::input::Control* control : screen.getInput().getControlManager().getAll()) {
        if (control == nullptr) {
            continue;
        }
        auto row = std::make_unique<ControlContainer>(screen);
        row->setControl(*control);
        row->refresh();
        content->addChild(*row);
        // A row stored earlier for the same control goes with its replacement.
        rows[control] = std::move(row);
    }
}

ControlContainer& SettingsHUD::ControlsSettings::getRow(const ferun::input::Control& control) const
{
    const auto row = rows.find(&control);
    FERUN_ASSERT(row != rows.end() && "the control has a row");
    return *row->second;
}

void SettingsHUD::ControlsSettings::refresh(bool)
{
    for (ferun::input::Control* control : screen.getInput().getControlManager().getAll()) {
        if (control == nullptr) {
            continue;
        }
        control->load();
        if (const auto row = rows.find(control); row != rows.end()) {
            row->second->refresh();
        }
    }
}

void SettingsHUD::ControlsSettings::restoreDefaults()
{
    if (screen.getDistribution() != nullptr) {
        Application::setControlsDefaults(getConfiguration(), *screen.getDistribution(), true);
    }
    refresh(true);
}

SettingsHUD::GeneralSettings::GeneralSettings(SettingsHUD& screen) : Settings(screen, "generalSettings", "General")
{
    screen.registerComponent(prefixed("resetTipsButton"), resetTipsButton);
    add(Kind::slider, "animationSpeedSlider", "General/AnimationSpeed", [this](Setting& setting) {
        // A joined machine takes the host's speed; its own slider waits for the next game it hosts.
        brennix::world::World& world = this->screen.getGameGUI().getWorld();
        if (world.isAuthoritative()) {
            world.getWorldParameters().setAnimationSpeed(static_cast<float>(setting.slider->getValue()));
        }
        store(setting);
    });
    add(Kind::checkBox, "autoCycleUnitsCheckBox", "General/AutoCycleUnits");
    add(Kind::checkBox, "autoSendReportsCheckBox", "General/AutoSendReports");
    add(Kind::dropList, "languageDropList", "General/Language");
    add(Kind::slider, "scrollAccelerationSlider", "General/ScrollAcceleration");
    add(Kind::slider, "scrollSpeedSlider", "General/ScrollSpeed");
    add(Kind::checkBox, "scrollToActionCheckBox", "General/ScrollToAction");
    add(Kind::checkBox, "showBarksCheckBox", "General/ShowBarks");
    add(Kind::checkBox, "showCinematicsCheckBox", "General/ShowCinematics");
    add(Kind::checkBox, "showPerformanceCheckBox", "General/ShowPerformance", [this](Setting& setting) {
        store(setting);
        this->screen.getGameGUI().setStatisticsVisible(setting.checkBox->isChecked());
    });
    add(Kind::checkBox, "showSubtitlesCheckBox", "General/ShowSubtitles");
    add(Kind::checkBox, "showTipsCheckBox", "General/ShowTips");
}

SettingsHUD::NetworkSettings::NetworkSettings(SettingsHUD& screen) : Settings(screen, "networkSettings", "Network")
{
    // Taken as typed: an unusable port fails where a game is hosted, with the session's message.
    add(Kind::textBox, "listenPortTextBox", "Network/ListenPort");
    add(Kind::checkBox, "preferRelayedDataCheckBox", "Network/PreferRelayedData");
}

SettingsHUD::VideoSettings::VideoSettings(SettingsHUD& screen) : Settings(screen, "videoSettings", "Video")
{
    ferun::video::Video& video = screen.getVideo();
    add(Kind::dropList, "anisotropicFilteringDropList", "Video/AnisotropicFiltering", [this, &video](Setting& setting) {
        const std::string name = selectedName(*setting.dropList);
        ferun::video::Renderer& renderer = video.getRenderer();
        // No texture may be in use by the GPU when its sampler goes.
        if (renderer.getDevice() != nullptr) {
            if (renderer.hasFrameCycle() && renderer.hasSwapChain()) {
                renderer.submitFrame();
            }
            renderer.waitForDeviceToIdle();
        }
        video.getTextureManager().setMaxAnisotropy(static_cast<float>(std::max(1, std::atoi(name.c_str()))));
        // The sampler is made with the image: a texture of a file that keeps its pixels is built
        // again, with the new level, at its next use. Render targets keep theirs.
        if (renderer.getDevice() != nullptr) {
            for (ferun::video::Texture* texture : video.getTextureManager().getAll()) {
                if (texture != nullptr && texture->isBuilt() && !texture->getPixels().empty() &&
                    !texture->getExtension().empty()) {
                    texture->release();
                }
            }
        }
        store(setting);
    });
    add(Kind::slider, "brightnessSlider", "Video/Brightness", [this, &video](Setting& setting) {
        video.getDisplay().setBrightness(static_cast<float>(setting.slider->getValue()));
        store(setting);
    });
    Setting& cloudShadows = add(Kind::checkBox, "cloudShadowsCheckBox", "Video/CloudShadows", [this](Setting& setting) {
        store(setting);
        applySceneSettings();
    });
    // Any number but 0 is on ("0.5" too).
    cloudShadows.refresh = [this](Setting& setting, bool notify) {
        setting.checkBox->setChecked(getConfiguration().getDouble(setting.key) != 0.0, notify);
    };
    add(Kind::slider, "contrastSlider", "Video/Contrast", [this, &video](Setting& setting) {
        video.getDisplay().setContrast(static_cast<float>(setting.slider->getValue()));
        store(setting);
    });
    for (const char* name : {"depthFogCheckBox", "depthOfFieldCheckBox"}) {
        const std::string key = std::string("Video/") + (name == std::string("depthFogCheckBox") ? "DepthFog" : "DepthOfField");
        add(Kind::checkBox, name, key, [this](Setting& setting) {
            store(setting);
            applySceneSettings();
        });
    }
    add(Kind::dropList, "deviceDropList", "Video/Device", [this, &video](Setting& setting) {
        store(setting);
        // The renderer chooses its device as it starts: the choice waits for the next start.
        video.getRenderer().setPreferredDeviceUuid(selectedName(*setting.dropList));
    });
    add(Kind::dropList, "displayModeDropList", "Video/DisplayMode", [this](Setting& setting) { changeDisplayMode(setting); });
    Setting& fixedAt = add(Kind::slider, "fixedTimeOfDayAtSlider", "Video/FixedTimeOfDayAt", [this](Setting&) {
        applyFixedTimeOfDay();
    });
    // A disabled slider takes no value: its position follows the key only while fixed time is on.
    fixedAt.refresh = [this](Setting& setting, bool notify) {
        setting.slider->setValue(getConfiguration().getDouble(setting.key), notify);
        setting.slider->setEnabled(getConfiguration().getBool("Video/FixedTimeOfDay"));
    };
    add(Kind::checkBox, "fixedTimeOfDayCheckBox", "Video/FixedTimeOfDay", [this](Setting& setting) {
        store(setting);
        if (Setting* slider = find(prefixed("fixedTimeOfDayAtSlider"))) {
            slider->slider->setEnabled(setting.checkBox->isChecked());
        }
        applyFixedTimeOfDay();
    });
    add(Kind::checkBox, "fxaaCheckBox", "Video/FXAA", [this](Setting& setting) {
        store(setting);
        applySceneSettings();
    });
    add(Kind::slider, "gammaSlider", "Video/Gamma", [this, &video](Setting& setting) {
        video.getDisplay().setGamma(static_cast<float>(setting.slider->getValue()));
        store(setting);
    });
    Setting& guiScale = add(Kind::dropList, "guiScaleDropList", "Video/GUIScale", [this](Setting& setting) {
        store(setting);
        this->screen.getGameGUI().applyGUIScale();
    });
    guiScale.refresh = [this](Setting& setting, bool notify) { refreshGUIScale(setting, notify); };
    addTickrate("maxFocusedTickrateSlider", "Video/MaxFocusedTickrate", &ferun::gui::GUI::setMaxFocusedTickrate);
    addTickrate("maxMinimizedTickrateSlider", "Video/MaxMinimizedTickrate", &ferun::gui::GUI::setMaxMinimizedTickrate);
    addTickrate("maxUnfocusedTickrateSlider", "Video/MaxUnfocusedTickrate", &ferun::gui::GUI::setMaxUnfocusedTickrate);
    add(Kind::dropList, "monitorDropList", "Video/Monitor", [this, &video](Setting& setting) {
        store(setting);
        video.getDisplay().setMonitor(selectedName(*setting.dropList));
    });
    add(Kind::checkBox, "multiThreadedRenderingCheckBox", "Video/MultiThreadedRendering", [this](Setting& setting) {
        store(setting);
        if (scene::Scene* scene = this->screen.getGameGUI().getApplication().getScene()) {
            scene->getRenderQueueManager().multiThreaded = setting.checkBox->isChecked();
        }
    });
    Setting& resolution =
        add(Kind::dropList, "resolutionDropList", "Video/WindowedResolution", [this](Setting& setting) { changeResolution(setting); });
    resolution.refresh = [this](Setting& setting, bool notify) { selectResolution(setting, notify); };
    add(Kind::dropList, "shadowQualityDropList", "Video/ShadowQuality", [this](Setting& setting) {
        if (scene::Scene* scene = this->screen.getGameGUI().getApplication().getScene()) {
            scene->setShadowQuality(static_cast<unsigned>(std::max(0, std::atoi(selectedName(*setting.dropList).c_str()))),
                                    scene->isSetUp());
        }
        store(setting);
    });
    for (const char* name : {"showCliffHighlightsCheckBox", "showGridCheckBox"}) {
        const std::string key = std::string("Video/") + (name == std::string("showGridCheckBox") ? "ShowGrid" : "ShowCliffHighlights");
        add(Kind::checkBox, name, key, [this](Setting& setting) {
            store(setting);
            applySceneSettings();
        });
    }
    add(Kind::dropList, "textureQualityDropList", "Video/TextureQuality", [this](Setting& setting) {
        if (Data* data = this->screen.getGameGUI().getApplication().getData()) {
            data->setTextureQuality(static_cast<unsigned>(std::max(0, std::atoi(selectedName(*setting.dropList).c_str()))),
                                    true);
        }
        store(setting);
    });
    add(Kind::dropList, "verticalSynchronizationDropList", "Video/VerticalSynchronization", [this, &video](Setting& setting) {
        store(setting);
        ferun::video::Display& display = video.getDisplay();
        display.setVerticalSynchronization(std::atoi(selectedName(*setting.dropList).c_str()));
        if (const auto size = readResolution(getConfiguration().get(getResolutionKey()))) {
            display.setDisplayMode(display.getMode(), display.resolveResolution(*size));
        }
    });
}

void SettingsHUD::VideoSettings::addTickrate(const std::string& name, const std::string& key,
                                             void (ferun::gui::GUI::*apply)(std::uint32_t))
{
    Setting& setting = add(Kind::slider, name, key, [this, apply](Setting& changed) {
        const double cap = changed.slider->getValue() * changed.slider->getValueFactor();
        (screen.getGameGUI().*apply)(static_cast<std::uint32_t>(std::max(0.0, cap)));
        getConfiguration().setDouble(changed.key, cap);
    });
    setting.refresh = [this](Setting& refreshed, bool notify) {
        const double factor = refreshed.slider->getValueFactor();
        refreshed.slider->setValue(factor != 0.0 ? getConfiguration().getDouble(refreshed.key) / factor : 0.0, notify);
    };
}

std::string SettingsHUD::VideoSettings::getResolutionKey() const
{
    return screen.getVideo().getDisplay().getMode() != ferun::video::Display::fullScreen ? "Video/WindowedResolution"
                                                                                         : "Video/FullScreenResolution";
}

void SettingsHUD::VideoSettings::applySceneSettings() const
{
    scene::Scene* scene = screen.getGameGUI().getApplication().getScene();
    if (scene != nullptr && scene->isSetUp()) {
        scene->applySettings();
    }
}

void SettingsHUD::VideoSettings::applyFixedTimeOfDay()
{
    Setting* box = find(prefixed("fixedTimeOfDayCheckBox"));
    Setting* slider = find(prefixed("fixedTimeOfDayAtSlider"));
    if (box == nullptr || slider == nullptr || !box->checkBox->isChecked()) {
        return;
    }
    getConfiguration().setDouble(slider->key, slider->slider->getValue());
    applySceneSettings();
}

void SettingsHUD::VideoSettings::changeDisplayMode(Setting& setting)
{
    ferun::core::Configuration& configuration = getConfiguration();
    ferun::video::Display& display = screen.getVideo().getDisplay();
    const std::string name = selectedName(*setting.dropList);
    const int mode = std::atoi(name.c_str());
    if (mode >= ferun::video::Display::fullScreen && mode <= ferun::video::Display::windowedUndecorated && !name.empty()) {
        const std::string key = mode == ferun::video::Display::fullScreen ? "Video/FullScreenResolution" : "Video/WindowedResolution";
        if (const auto resolution = readResolution(configuration.get(key))) {
            display.setDisplayMode(mode, display.resolveResolution(*resolution));
        }
    }
    configuration.setInt(setting.key, mode);
    if (Setting* resolution = find(prefixed("resolutionDropList"))) {
        selectResolution(*resolution, false);
    }
}

void SettingsHUD::VideoSettings::selectResolution(Setting& setting, bool notify)
{
    const std::string stored = getConfiguration().get(getResolutionKey());
    // A stored size the desktop cannot hold (the default window on a small screen, a setting
    // from another machine) opened at the size the window has: the list shows that one, and the
    // setting stays as it was until the player chooses.
    const std::string shown = screen.getVideo().getDisplay().getViewportSize().toString();
    if (setting.dropList->findItem(stored) == nullptr && setting.dropList->findItem(shown) != nullptr) {
        setting.dropList->selectItem(shown, false);
    } else {
        setting.dropList->selectItem(stored, notify);
    }
}

void SettingsHUD::VideoSettings::changeResolution(Setting& setting)
{
    ferun::core::Configuration& configuration = getConfiguration();
    ferun::video::Display& display = screen.getVideo().getDisplay();
    const std::string name = selectedName(*setting.dropList);
    const auto resolution = readResolution(name);
    if (!resolution) {
        return;
    }
    display.setDisplayMode(display.getMode(), *resolution);
    configuration.set(getResolutionKey(), name);
    configuration.setInt("Video/GUIScale", -1);
    screen.getGameGUI().applyGUIScale();
    if (Setting* scale = find(prefixed("guiScaleDropList"))) {
        scale->dropList->selectItem(configuration.get("Video/GUIScale"), false);
    }
}

void SettingsHUD::VideoSettings::refreshGUIScale(Setting& setting, bool notify)
{
    const std::string value = getConfiguration().get(setting.key);
    if (setting.dropList->findItem(value) == nullptr) {
        std::ostringstream percent;
        percent.imbue(std::locale::classic());
        percent << getConfiguration().getDouble(setting.key) * 100;
        addLabeledItem(screen.getGameGUI(), *setting.dropList, value,
                       menu::formatText(getText(screen, "Settings/Video/GUIScaleCustom"), percent.str()));
    }
    setting.dropList->selectItem(value, notify);
}

void SettingsHUD::VideoSettings::refresh(bool notify)
{
    ferun::core::Configuration& configuration = getConfiguration();
    const ferun::video::Display& display = screen.getVideo().getDisplay();
    for (const char* key : {"Video/FullScreenResolution", "Video/WindowedResolution"}) {
        if (const auto resolution = readResolution(configuration.get(key))) {
            configuration.set(key, display.resolveResolution(*resolution).toString());
        }
    }
    refreshSettings(notify);
}

void SettingsHUD::VideoSettings::fillDropLists()
{
    GUI& gui = screen.getGameGUI();
    const ferun::video::Video& video = screen.getVideo();
    const auto list = [this](const char* name) -> ferun::gui::DropList& {
        Setting* setting = find(prefixed(name));
        FERUN_ASSERT(setting);
        setting->dropList->clear();
        return *setting->dropList;
    };
    ferun::gui::DropList& anisotropy = list("anisotropicFilteringDropList");
    for (int level = 1; level <= 16; ++level) {
        addLabeledItem(gui, anisotropy, std::to_string(level), std::to_string(level));
    }
    ferun::gui::DropList& devices = list("deviceDropList");
    addLabeledItem(gui, devices, std::string(), getText(screen, "GUI/Default"));
    for (const ferun::video::Renderer::Device& device : video.getRenderer().getDevices()) {
        addLabeledItem(gui, devices, device.uuid, device.name);
    }
    const auto numbered = [&](const char* name, const std::string& prefix, std::initializer_list<int> values) {
        ferun::gui::DropList& dropList = list(name);
        for (const int value : values) {
            addLabeledItem(gui, dropList, std::to_string(value), getText(screen, prefix + std::to_string(value)));
        }
    };
    numbered("displayModeDropList", "Settings/Video/DisplayMode", {0, 1, 2});
    ferun::gui::DropList& monitors = list("monitorDropList");
    addLabeledItem(gui, monitors, std::string(), getText(screen, "GUI/Default"));
    for (const std::string& monitor : video.getDisplay().getMonitorNames()) {
        addLabeledItem(gui, monitors, monitor, monitor);
    }
    ferun::gui::DropList& resolutions = list("resolutionDropList");
    const ferun::video::WindowSystem::VideoMode& desktop = video.getDisplay().getDesktopMode();
    for (const ferun::video::Display::Resolution& resolution : video.getDisplay().getResolutions()) {
        if (isOfferedResolution(resolution.x, resolution.y, desktop.width, desktop.height)) {
            addLabeledItem(gui, resolutions, resolution.toString(), resolution.toString());
        }
    }
    numbered("shadowQualityDropList", "Settings/Video/ShadowQuality", {0, 1, 2});
    numbered("textureQualityDropList", "Settings/Video/TextureQuality", {0, 1, 2});
    numbered("verticalSynchronizationDropList", "Settings/Video/VerticalSynchronization", {-1, 0, 1});
}

bool SettingsHUD::isOfferedResolution(float width, float height, int desktopWidth, int desktopHeight)
{
    const auto desktopX = static_cast<float>(desktopWidth);
    const auto desktopY = static_cast<float>(desktopHeight);
    // Larger than the desktop, a window would not fit it and a full screen would squeeze its
    // picture; smaller than the screens' layouts, they would not fit. The desktop's own mode is
    // what the player has, whatever its size.
    const bool isDesktop = width == desktopX && height == desktopY;
    const bool fitsDesktop = width <= desktopX && height <= desktopY;
    const bool fitsLayouts = width >= static_cast<float>(smallestWidth) && height >= static_cast<float>(smallestHeight);
    return isDesktop || (fitsDesktop && fitsLayouts);
}

// ---------------------------------------------------------------------------------------------
// The screen
// ---------------------------------------------------------------------------------------------

SettingsHUD::SettingsHUD(GUI& gui)
    : ferun::gui::Container(gui), gameGUI(gui), configuration(gui.getCore().getConfiguration()),
      distribution(gui.getApplication().getDistribution())
{
    audioSettings = std::make_unique<AudioSettings>(*this);
    controlsSettings = std::make_unique<ControlsSettings>(*this);
    generalSettings = std::make_unique<GeneralSettings>(*this);
    networkSettings = std::make_unique<NetworkSettings>(*this);
    videoSettings = std::make_unique<VideoSettings>(*this);
    registerComponent("categoryList", categoryList);
    registerComponent("categoryContainer", categoryContainer);
    registerComponent("okButton", okButton);
    setBlueprint(&gui.getBlueprintManager().get("SettingsHUD", true));
    setVisible(false, false, false);
    // What lies behind the screen gets no input through it.
    setHandleSelf(true);
    getListeners().add(*this);
}

SettingsHUD::~SettingsHUD() = default;

std::vector<SettingsHUD::Settings*> SettingsHUD::getPages() const
{
    return {audioSettings.get(), controlsSettings.get(), generalSettings.get(), networkSettings.get(), videoSettings.get()};
}

void SettingsHUD::onBlueprintBuilt()
{
    ferun::gui::Container::onBlueprintBuilt();
    categoryList->getListListeners().add(*this);
    categoryList->selectItem("General", true);
    okButton->getListeners().add(*this);
    for (Settings* page : getPages()) {
        page->getRestoreDefaultsButton()->getListeners().add(*this);
        for (const std::unique_ptr<Setting>& setting : page->getSettings()) {
            switch (setting->kind) {
            case Setting::Kind::slider:
                setting->slider->getSliderListeners().add(*this);
                break;
            case Setting::Kind::checkBox:
                setting->checkBox->getCheckBoxListeners().add(*this);
                break;
            case Setting::Kind::dropList:
                setting->dropList->getDropListListeners().add(*this);
                break;
            case Setting::Kind::textBox:
                setting->textBox->getTextBoxListeners().add(*this);
                break;
            }
        }
    }
    generalSettings->getResetTipsButton()->getListeners().add(*this);

    ferun::gui::DropList& devices = *findSetting("audioSettings.outputDeviceDropList")->dropList;
    devices.clear();
    addLabeledItem(gameGUI, devices, std::string(), getText(*this, "GUI/Default"));
    if (ferun::audio::Audio* audio = gameGUI.getApplication().getAudio()) {
        for (const std::string& device : audio->getMixer().getOutputDevices()) {
            addLabeledItem(gameGUI, devices, device, device);
        }
    }
    ferun::gui::DropList& languages = *findSetting("generalSettings.languageDropList")->dropList;
    languages.clear();
    if (const Data* data = gameGUI.getApplication().getData()) {
        for (const std::string& language : data->getLanguages()) {
            addLabeledItem(gameGUI, languages, language, getText(*this, "Languages/" + language));
        }
    }
    videoSettings->fillDropLists();
    controlsSettings->createRows();
}

SettingsHUD::Settings* SettingsHUD::findPage(const std::string& name) const
{
    for (Settings* page : getPages()) {
        if (page->getSection() == name) {
            return page;
        }
    }
    return nullptr;
}

SettingsHUD::Setting* SettingsHUD::findSetting(const std::string& name) const
{
    for (Settings* page : getPages()) {
        if (Setting* setting = page->find(name)) {
            return setting;
        }
    }
    return nullptr;
}

SettingsHUD::Setting* SettingsHUD::findSetting(const ferun::gui::Component& component) const
{
    for (Settings* page : getPages()) {
        if (Setting* setting = page->find(component)) {
            return setting;
        }
    }
    return nullptr;
}

void SettingsHUD::refreshPages(bool notify)
{
    audioSettings->refresh(notify);
    controlsSettings->refresh(notify);
    generalSettings->refresh(notify);
    networkSettings->refresh(notify);
    videoSettings->refresh(notify);
}

void SettingsHUD::onMessage(const ferun::gui::ComponentShownMessage& message)
{
    if (&message.component == this) {
        refreshPages(false);
    }
}

void SettingsHUD::onMessage(const ferun::gui::ComponentClickedMessage& message)
{
    if (&message.component == okButton) {
        saveAndClose();
        return;
    }
    if (&message.component == generalSettings->getResetTipsButton()) {
        tip::resetShownTips(configuration);
        return;
    }
    for (Settings* page : getPages()) {
        if (&message.component == page->getRestoreDefaultsButton()) {
            confirmRestoreDefaults(*page);
            return;
        }
    }
}

void SettingsHUD::onMessage(const ferun::gui::ListItemSelectedMessage& message)
{
    if (&message.list == categoryList) {
        showPage(message.item.getName());
    }
}

void SettingsHUD::showPage(const std::string& name)
{
    const std::vector<Settings*> pages = getPages();
    for (Settings* page : pages) {
        page->getContainer()->setVisible(false, true, true);
    }
    for (Settings* page : pages) {
        if (page->getSection() == name) {
            page->getContainer()->setVisible(true, true, true);
            break;
        }
    }
    categoryContainer->setRearrangeRequired(true);
}

void SettingsHUD::onMessage(const ferun::gui::CheckBoxCheckedMessage& message)
{
    if (Setting* setting = findSetting(message.checkBox)) {
        setting->change(*setting);
    }
}

void SettingsHUD::onMessage(const ferun::gui::DropListItemSelectedMessage& message)
{
    if (Setting* setting = findSetting(message.dropList)) {
        setting->change(*setting);
    }
}

void SettingsHUD::onMessage(const ferun::gui::SliderSlidedMessage& message)
{
    if (Setting* setting = findSetting(message.slider)) {
        setting->change(*setting);
    }
}

void SettingsHUD::onMessage(const ferun::gui::TextBoxEditEndedMessage& message)
{
    if (Setting* setting = findSetting(message.textBox)) {
        setting->change(*setting);
    }
}

void SettingsHUD::confirmRestoreDefaults(Settings& page)
{
    StatusPanel::Parameters parameters;
    parameters.title = getText(*this, "Messages/Warning");
    const std::string name = boost::locale::to_lower(getText(*this, page.getName()), std::locale());
    parameters.text = menu::formatText(getText(*this, "Messages/ConfirmRestoreDefaults"), name);
    parameters.width = 420;
    parameters.onOK = [&page] { page.restoreDefaults(); };
    parameters.onCancel = [] {};
    gameGUI.getStatusPanel()->show(parameters);
}

void SettingsHUD::saveAndClose()
{
    configuration.save();
    configuration.logEntries();
    // The slider's fraction, not its factor: every machine makes the factor itself.
    const network::SetAnimationSpeedMessage speed(nullptr, 0, static_cast<float>(configuration.getDouble("General/AnimationSpeed")));
    if (network::Network* network = gameGUI.getApplication().getNetwork()) {
        network->getClientListeners().send(speed);
    }
    setVisible(false, true, true);
    if (returnHUD != nullptr) {
        returnHUD->setVisible(true, true, true);
    } else if (world::WorldScreen* worldScreen = gameGUI.getWorldScreen()) {
        if (world::WorldHUD* hud = worldScreen->getWorldHUD()) {
            hud->setVisible(true, true, true);
        }
    }
}

} // namespace brennix::gui
