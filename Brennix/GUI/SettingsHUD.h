#pragma once

#include "Ferun/GUI/CheckBoxListener.h"
#include "Ferun/GUI/Container.h"
#include "Ferun/GUI/DropListListener.h"
#include "Ferun/GUI/ListListener.h"
#include "Ferun/GUI/SliderListener.h"
#include "Ferun/GUI/TextBoxListener.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace ferun::core {
class Configuration;
}
namespace ferun::distribution {
class Distribution;
}
namespace ferun::gui {
class Button;
class CheckBox;
class DropList;
class List;
class ScrollableContainer;
class Slider;
class TextBox;
} // namespace ferun::gui
namespace ferun::input {
class Control;
}

namespace brennix::gui {

class ControlContainer;
class GUI;

// The settings screen: a list of five categories and the page of the chosen one. Every control
// edits one configuration key and, where the system can take the value at once, hands it to the
// system that uses it (mixer, display, renderer, scene, GUI, world). There is no cancel: each
// change goes into the configuration as it is made; OK writes the file and closes the screen.
// Each page restores its section's defaults once the player confirms.
class SettingsHUD : public ferun::gui::Container,
                    public ferun::gui::CheckBoxListener,
                    public ferun::gui::DropListListener,
                    public ferun::gui::ListListener,
                    public ferun::gui::SliderListener,
                    public ferun::gui::TextBoxListener {
public:
    // One control of a page and the key it edits. The page's table gives the order in which the
    // controls are refreshed and, for each, what a change does.
    struct Setting {
        enum class Kind { slider, checkBox, dropList, textBox };

        Kind kind;
        // After the page's prefix and a point: "audioSettings.masterVolumeSlider".
        std::string name;
        std::string key;
        // What the control's change message does; the default stores the value.
        std::function<void(Setting&)> change;
        // Sets the control from the configuration; the default reads the key by the control's kind.
        std::function<void(Setting&, bool notify)> refresh;
        ferun::gui::Slider* slider = nullptr;
        ferun::gui::CheckBox* checkBox = nullptr;
        ferun::gui::DropList* dropList = nullptr;
        ferun::gui::TextBox* textBox = nullptr;

        ferun::gui::Component* getComponent() const;
    };

    // A page: its container, its restore button and its controls.
    class Settings {
    public:
        Settings(SettingsHUD& screen, std::string prefix, std::string section);
        virtual ~Settings();
        Settings(const Settings&) = delete;
        Settings& operator=(const Settings&) = delete;

        virtual std::string getName() const = 0;
        // The section's defaults, every key of it, then the page again with notify.
        virtual void restoreDefaults();

        // Every control from the configuration, in the table's order; with notify each sends its
        // change message, which applies the value again as if the player had set it.
        void refreshSettings(bool notify);
        // The control that sent a message, if it is one of this page's.
        Setting* find(const ferun::gui::Component& component) const;
        Setting* find(const std::string& name) const;
        const std::string& getSection() const { return section; }
        ferun::gui::Container* getContainer() const { return container; }
        ferun::gui::Button* getRestoreDefaultsButton() const { return restoreDefaultsButton; }
        const std::vector<std::unique_ptr<Setting>>& getSettings() const { return settings; }

    protected:
        Setting& add(Setting::Kind kind, const std::string& name, const std::string& key,
                     std::function<void(Setting&)> change = {});
        // Writes the control's value under its key with the setter of the value's type.
        void store(const Setting& setting) const;
        ferun::core::Configuration& getConfiguration() const;
        std::string prefixed(const std::string& name) const { return prefix + "." + name; }

        SettingsHUD& screen;

    private:
        std::string prefix;
        std::string section;
        ferun::gui::Container* container = nullptr;
        ferun::gui::Button* restoreDefaultsButton = nullptr;
        std::vector<std::unique_ptr<Setting>> settings;
    };

    class AudioSettings : public Settings {
    public:
        explicit AudioSettings(SettingsHUD& screen);
        std::string getName() const override { return "Settings/Audio"; }
        void refresh(bool notify) { refreshSettings(notify); }

    private:
        void addVolume(const std::string& name, const std::string& key, const std::string& volume);
    };

    // The key-binding rows, one per control of the input's control manager.
    class ControlsSettings : public Settings {
    public:
        explicit ControlsSettings(SettingsHUD& screen);
        ~ControlsSettings() override;
        std::string getName() const override { return "Settings/Controls"; }
        void restoreDefaults() override;
        // Every control reloads its bindings and its row shows them, whatever the flag.
        void refresh(bool notify);
        // One row per control, in the manager's order.
        void createRows();
        // Asserts that the control has a row.
        ControlContainer& getRow(const ferun::input::Control& control) const;
        ferun::gui::ScrollableContainer* getScrollableContainer() const { return scrollableContainer; }

    private:
        std::unordered_map<const ferun::input::Control*, std::unique_ptr<ControlContainer>> rows;
        ferun::gui::ScrollableContainer* scrollableContainer = nullptr;
    };

    class GeneralSettings : public Settings {
    public:
        explicit GeneralSettings(SettingsHUD& screen);
        std::string getName() const override { return "Settings/General"; }
        void refresh(bool notify) { refreshSettings(notify); }
        ferun::gui::Button* getResetTipsButton() const { return resetTipsButton; }

    private:
        ferun::gui::Button* resetTipsButton = nullptr;
    };

    class NetworkSettings : public Settings {
    public:
        explicit NetworkSettings(SettingsHUD& screen);
        std::string getName() const override { return "Settings/Network"; }
        void refresh(bool notify) { refreshSettings(notify); }
    };

    class VideoSettings : public Settings {
    public:
        explicit VideoSettings(SettingsHUD& screen);
        std::string getName() const override { return "Settings/Video"; }
        // Both stored resolutions resolved against the monitor first, then every control.
        void refresh(bool notify);
        // The lists that come from the display and the renderer; the GUI scales come from the
        // blueprint.
        void fillDropLists();

    private:
        void changeDisplayMode(Setting& setting);
        void changeResolution(Setting& setting);
        void applyFixedTimeOfDay();
        void refreshGUIScale(Setting& setting, bool notify);
        void addTickrate(const std::string& name, const std::string& key, void (ferun::gui::GUI::*apply)(std::uint32_t));
        // The overlay's grid and cliff highlights, read again by the world screen's scene.
        void applySceneSettings() const;
        // The resolution key of the display's current mode.
        std::string getResolutionKey() const;
        // The entry of that key, else the one of the window's size.
        void selectResolution(Setting& setting, bool notify);
    };

    // The smallest width and height offered: the screens are laid out for them (a desktop of
    // 1024 x 768, a wide one of 1280 x 720).
    static constexpr int smallestWidth = 1024;
    static constexpr int smallestHeight = 720;
    // Whether the Video page offers the mode on that desktop: it fits the desktop and the
    // screens' layouts, or it is the desktop's own.
    static bool isOfferedResolution(float width, float height, int desktopWidth, int desktopHeight);

    explicit SettingsHUD(GUI& gui);
    ~SettingsHUD() override;

    void onBlueprintBuilt() override;
    using ferun::gui::Container::onMessage;
    void onMessage(const ferun::gui::ComponentShownMessage& message) override;
    void onMessage(const ferun::gui::ComponentClickedMessage& message) override;
    using ferun::gui::CheckBoxListener::onMessage;
    void onMessage(const ferun::gui::CheckBoxCheckedMessage& message) override;
    using ferun::gui::DropListListener::onMessage;
    void onMessage(const ferun::gui::DropListItemSelectedMessage& message) override;
    using ferun::gui::ListListener::onMessage;
    void onMessage(const ferun::gui::ListItemSelectedMessage& message) override;
    using ferun::gui::SliderListener::onMessage;
    void onMessage(const ferun::gui::SliderSlidedMessage& message) override;
    using ferun::gui::TextBoxListener::onMessage;
    void onMessage(const ferun::gui::TextBoxEditEndedMessage& message) override;

    // Writes the configuration file, logs every entry, tells the session the animation speed,
    // and gives way to the return HUD (or the world screen's HUD).
    void saveAndClose();
    // Asks first; the page's section is reset only once the player confirms.
    void confirmRestoreDefaults(Settings& page);
    // Shown again when the screen closes; the main menu sets itself, the world screen's instance
    // has none and shows the world HUD.
    void setReturnHUD(ferun::gui::Component* component) { returnHUD = component; }
    ferun::gui::Component* getReturnHUD() const { return returnHUD; }

    // The page whose name the Part's tables give ("Audio", "Controls", ...), or null.
    Settings* findPage(const std::string& name) const;
    // A control by its full name ("videoSettings.resolutionDropList"), or null.
    Setting* findSetting(const std::string& name) const;
    AudioSettings& getAudioSettings() const { return *audioSettings; }
    ControlsSettings& getControlsSettings() const { return *controlsSettings; }
    GeneralSettings& getGeneralSettings() const { return *generalSettings; }
    NetworkSettings& getNetworkSettings() const { return *networkSettings; }
    VideoSettings& getVideoSettings() const { return *videoSettings; }
    ferun::gui::Container* getCategoryContainer() const { return categoryContainer; }
    ferun::gui::List* getCategoryList() const { return categoryList; }
    ferun::gui::Button* getOKButton() const { return okButton; }
    GUI& getGameGUI() const { return gameGUI; }
    ferun::core::Configuration& getConfiguration() const { return configuration; }
    ferun::distribution::Distribution* getDistribution() const { return distribution; }

private:
    std::vector<Settings*> getPages() const;
    Setting* findSetting(const ferun::gui::Component& component) const;
    void showPage(const std::string& name);
    void refreshPages(bool notify);

    GUI& gameGUI;
    std::unique_ptr<AudioSettings> audioSettings;
    ferun::gui::Container* categoryContainer = nullptr;
    ferun::gui::List* categoryList = nullptr;
    std::unique_ptr<ControlsSettings> controlsSettings;
    // What the sections' defaults are made from: the platform gives the language and the name.
    ferun::core::Configuration& configuration;
    ferun::distribution::Distribution* distribution = nullptr;
    std::unique_ptr<GeneralSettings> generalSettings;
    std::unique_ptr<NetworkSettings> networkSettings;
    ferun::gui::Button* okButton = nullptr;
    ferun::gui::Component* returnHUD = nullptr;
    std::unique_ptr<VideoSettings> videoSettings;
};

} // namespace brennix::gui
