#pragma once

#include "Brennix/GUI/SaveLoadHUD.h"

#include <filesystem>
#include <string>

namespace brennix::gui {

// The save list where enter loads: one in the menu screen (the main menu and the host's lobby)
// and one in the world screen (the in-game menu and its hot key). Loading replaces the world
// only where it is authoritative, behind the load screen once it has faded in; a host first
// has every client show its own. A save that this program cannot read is refused with a message
// before anything is hidden, and one that fails while loading leads back to the main menu.
class LoadGameHUD : public SaveLoadHUD {
public:
    explicit LoadGameHUD(GUI& gui);
    ~LoadGameHUD() override;

    void activate(const std::filesystem::path& path) override;
    std::string getEnterText() const override;
    using SaveLoadHUD::onMessage;
    void onMessage(const ferun::gui::ComponentEffectEndedMessage& message) override;

    // Starts loading the save; false, and nothing changed, when this machine may not load, the
    // file is not there or its version cannot be read here.
    bool load(const std::filesystem::path& path);
    // The most recent single-player save.
    bool continueLatest();
    // "Quick Save 1" of the running game's save folder.
    bool quickLoad();

    const std::filesystem::path& getPendingLoadPath() const { return pendingLoadPath; }

private:
    // The world was cleared by the failed load: the game ends at the main menu with the reason.
    void failLoad(const std::string& reason);

    std::filesystem::path pendingLoadPath;
};

} // namespace brennix::gui
