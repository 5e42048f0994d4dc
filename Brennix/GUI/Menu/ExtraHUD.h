#pragma once

#include "Ferun/GUI/Container.h"
#include "Ferun/GUI/ListListener.h"

namespace ferun::gui {
class List;
}

namespace brennix::gui {
class GUI;
}

namespace brennix::gui::menu {

class MenuScreen;

// The second list behind the main menu: back, the user data folder and the project's web pages
// (credits and mods join it with their screens).
class ExtraHUD : public ferun::gui::Container, public ferun::gui::ListListener {
public:
    static constexpr const char* communityAddress = "https://ferunsoft.example/community";
    static constexpr const char* moreAddress = "https://ferunsoft.example/games";
    static constexpr const char* socialAddress = "https://ferunsoft.example/news";

    explicit ExtraHUD(GUI& gui);
    ~ExtraHUD() override;

    void onBlueprintBuilt() override;
    using ferun::gui::ListListener::onMessage;
    void onMessage(const ferun::gui::ListItemSelectedMessage& message) override;
    using ferun::gui::Container::onMessage;
    void onMessage(const ferun::gui::ComponentShownMessage& message) override;

    ferun::gui::List* getNavigationList() const { return navigationList; }

private:
    MenuScreen* menuScreen;
    ferun::gui::List* navigationList = nullptr;
};

} // namespace brennix::gui::menu
