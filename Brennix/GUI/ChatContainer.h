#pragma once

#include "Brennix/Network/CommunicatorListener.h"
#include "Ferun/GUI/ContentContainer.h"
#include "Ferun/GUI/LabeledListItem.h"
#include "Ferun/GUI/TextBoxListener.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace ferun::audio {
class CachedSound;
}
namespace ferun::gui {
class DropList;
class List;
class TextBox;
} // namespace ferun::gui
namespace ferun::input {
class Control;
}
namespace brennix::network {
class ChatMessage;
class Network;
} // namespace brennix::network

namespace brennix::gui {

class GUI;

// The chat of a network game and its lobby: an input line, the destinations (everybody, the own
// team or one player) and the lines received, into which the session's chat lines and
// announcements are written. A line is sent to the host, which delivers it, and shown here at
// once. Whatever a line holds is shown as its text, cut at the longest line a chat box takes
// (maxChatLineCharacters); the newest maxChatLinesShown lines are kept.
class ChatContainer : public ferun::gui::ContentContainer,
                      public brennix::network::CommunicatorListener,
                      public ferun::gui::TextBoxListener {
public:
    // One destination: -1 every player, 0 or more one player's id, -(t + 1) team t.
    class DestinationListItem : public ferun::gui::LabeledListItem {
    public:
        DestinationListItem(GUI& gui, std::int32_t destination);
        std::int32_t getDestination() const { return destination; }

    private:
        std::int32_t destination;
    };

    explicit ChatContainer(GUI& gui);
    ~ChatContainer() override;

    void onBlueprintBuilt() override;
    // Keys "outputList." + a key reach the list of lines, so a screen with room for more lines
    // than the blueprint's can show them.
    void deserializeNode(const Node& node) override;
    bool processInput() override;
    // Brings the lines' view to the newest line when it stood at the end as lines came.
    void update(double seconds) override;
    using brennix::network::CommunicatorListener::onMessage;
    void onMessage(const brennix::network::ChatMessage& message) override;
    void onMessage(const brennix::network::AnnounceMessage& message) override;
    using ferun::gui::TextBoxListener::onMessage;
    void onMessage(const ferun::gui::TextBoxEditConfirmedMessage& message) override;

    // Everybody, the controlled player's team and each human player, keeping the chosen one
    // when it is still offered.
    void refreshDestinations();
    // The input and every line received.
    void clear();
    // Sends the input line to its destination and shows it; nothing for an empty line or before
    // the destinations are filled.
    void send();

    // A line of outside text for the label: cut at maxChatLineCharacters characters, each control
    // character a blank, and every "<" escaped, so nothing in it opens a tag or breaks the line.
    static std::string toShownText(const std::string& text);

    ferun::gui::DropList* getDestinationDropList() const { return destinationDropList; }
    ferun::gui::TextBox* getInputTextBox() const { return inputTextBox; }
    ferun::gui::List* getOutputList() const { return outputList; }

private:
    // Whether this machine shows a line addressed to that connection.
    bool isShown(std::int32_t connectionID) const;
    void addLine(const std::string& markup);
    std::string getDisplayText(const brennix::network::ChatMessage& message) const;

    const ferun::input::Control* chatControl = nullptr;
    ferun::audio::CachedSound* chatSound = nullptr;
    ferun::gui::DropList* destinationDropList = nullptr;
    GUI& gameGUI;
    ferun::gui::TextBox* inputTextBox = nullptr;
    // Outlives the GUI, whose deletion queue may hold the container to the end; null in a
    // program without a session.
    brennix::network::Network* network = nullptr;
    ferun::gui::List* outputList = nullptr;
    // The chat's sound plays at most this often, when the last one began.
    static constexpr std::chrono::milliseconds chatSoundInterval{250};
    std::chrono::steady_clock::time_point lastChatSound{};
    // Lines came while the view stood at the end: it follows them at the next update.
    bool followPending = false;
};

} // namespace brennix::gui
