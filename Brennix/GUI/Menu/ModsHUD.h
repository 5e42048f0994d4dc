#pragma once

#include "Ferun/GUI/Container.h"
#include "Ferun/GUI/ListListener.h"

#include <string>
#include <vector>

namespace ferun::core {
class Configuration;
}
namespace ferun::distribution::steam {
class Mods;
}
namespace ferun::gui {
class Button;
class List;
} // namespace ferun::gui

namespace brennix::gui {
class GUI;
}

namespace brennix::gui::menu {

class MenuScreen;

// The installed mods behind the extras: each switched on or off and dragged into its place. OK
// stores "Mods/Installed" and "Mods/Disabled"; mods load at start-up, so a change of the mods
// that are on asks for a restart.
class ModsHUD : public ferun::gui::Container, public ferun::gui::ListListener {
public:
    explicit ModsHUD(GUI& gui);
    ~ModsHUD() override;

    void onBlueprintBuilt() override;
    using ferun::gui::Container::onMessage;
    void onMessage(const ferun::gui::ComponentClickedMessage& message) override;

    // The list rebuilt from the mods found at start-up.
    void refresh();
    // Stores the list's order and switches; answers whether the mods that are on changed.
    bool store();

    // A list text of these keys in the configuration's list form (each key with its double
    // quotes escaped, quoted when it holds a comma), the form the start-up reads the lists in.
    static std::string writeList(const std::vector<std::string>& keys);
    // Whether the list under the key holds the entry.
    static bool isListed(const ferun::core::Configuration& configuration, const std::string& key,
                         const std::string& entry);

    ferun::gui::List* getList() const { return list; }
    ferun::gui::Button* getOKButton() const { return okButton; }
    ferun::gui::Button* getSteamWorkshopButton() const { return steamWorkshopButton; }

private:
    // The store platform's workshop while it runs, else null.
    ferun::distribution::steam::Mods* getWorkshop() const;

    GUI& gameGUI;
    ferun::gui::List* list = nullptr;
    MenuScreen* menuScreen;
    ferun::gui::Button* okButton = nullptr;
    ferun::gui::Button* steamWorkshopButton = nullptr;
};

} // namespace brennix::gui::menu
