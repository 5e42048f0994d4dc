#pragma once

#include "Ferun/GUI/Container.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ferun::gui {
class Button;
class TextBox;
} // namespace ferun::gui

namespace brennix::gui {
class GUI;
}

namespace brennix::gui::menu {

class MenuScreen;

// Joins a game by its typed address and port, or hosts one on the typed listen port, without the
// master server's list. The three boxes mirror "Network/ListenPort", "Network/RemoteAddress" and
// "Network/RemotePort": read each time the screen shows, stored each time it hides. Joining goes
// through the menu screen's connection controller; the screen stays until the lobby comes in.
class DirectConnectHUD : public ferun::gui::Container {
public:
    explicit DirectConnectHUD(GUI& gui);
    ~DirectConnectHUD() override;

    void onBlueprintBuilt() override;
    using ferun::gui::Container::onMessage;
    void onMessage(const ferun::gui::ComponentShownMessage& message) override;
    void onMessage(const ferun::gui::ComponentHiddenMessage& message) override;
    void onMessage(const ferun::gui::ComponentClickedMessage& message) override;

    // A typed port: decimal digits only, 1 to 65535. Anything else is none, never cut to 16 bits.
    static std::optional<std::uint16_t> parsePort(const std::string& text);

    ferun::gui::Button* getCancelButton() const { return cancelButton; }
    ferun::gui::Button* getConnectButton() const { return connectButton; }
    ferun::gui::Button* getHostButton() const { return hostButton; }
    ferun::gui::TextBox* getListenPortTextBox() const { return listenPortTextBox; }
    ferun::gui::TextBox* getRemoteAddressTextBox() const { return remoteAddressTextBox; }
    ferun::gui::TextBox* getRemotePortTextBox() const { return remotePortTextBox; }

private:
    void connect();
    void host();

    ferun::gui::Button* cancelButton = nullptr;
    ferun::gui::Button* connectButton = nullptr;
    GUI& gameGUI;
    ferun::gui::Button* hostButton = nullptr;
    ferun::gui::TextBox* listenPortTextBox = nullptr;
    MenuScreen* menuScreen;
    ferun::gui::TextBox* remoteAddressTextBox = nullptr;
    ferun::gui::TextBox* remotePortTextBox = nullptr;
    // Whether the screen listens to the status panel's cancel button.
    bool listeningToStatusPanel = false;
};

} // namespace brennix::gui::menu
